#include "EngineThread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// A renderer thread that has ended is no engine thread any more, even for a new thread given its id.
TEST(EngineThread, AnEndedThreadLetsGoOfTheEngine) {
    EngineThread engine;
    std::thread renderer([&] {
        engine.claim();
        EXPECT_TRUE(engine.isCurrent());
    });
    renderer.join();
    EXPECT_FALSE(engine.isKnown());
    // The system may give a new thread the id of the ended one, so twenty are tried to make that
    // likely.
    for (int i = 0; i < 20; ++i) {
        std::thread later([&] { EXPECT_FALSE(engine.isCurrent()); });
        later.join();
    }
}

TEST(EngineThread, OnlyTheNewestSampleWaitsAndTheRestIsCapped) {
    EngineThread engine;
    engine.claim();
    std::vector<int> played;
    for (int i = 0; i < 1000; ++i) {
        engine.handOver(
            "acceleration", [&played, i] { played.push_back(i); }, true);
    }
    engine.handOver("touch", [&played] { played.push_back(-1); });
    engine.runHandedOver();
    EXPECT_EQ(played, (std::vector<int>{999, -1}));

    played.clear();
    for (int i = 0; i < 10000; ++i) {
        engine.handOver("touch", [&played, i] { played.push_back(i); });
    }
    EXPECT_EQ(engine.handedOverCount(), EngineThread::MostWaiting);
    while (engine.handedOverCount() > 0) {
        engine.runHandedOver(); // more than one frame, should the budget run out
    }
    ASSERT_EQ(played.size(), EngineThread::MostWaiting);
    EXPECT_EQ(played.front(), 0) << "the oldest calls keep their place";
}
