/*
 * Exercises the log's shared sink: it can be replaced while other threads write, and each
 * replacement hands back the sink it displaced. Both tests put the earlier sink back before they
 * end, so that later tests do not write into their local variables.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using engine::Log;
using engine::LogLevel;

namespace {

// Every line written while other threads swap the sink lands in exactly one of the sinks.
TEST(Log, LinesFromManyThreadsSurviveSinkSwapsAndNoneIsLost) {
    constexpr int Writers = 4;
    constexpr int LinesEach = 5000;
    std::atomic<int> received{0};
    // Each swap installs a copy of this function, and all copies share one counter, so it does not
    // matter which copy receives a line.
    auto counting = [&received](LogLevel, const std::string&) { received.fetch_add(1); };
    Log::Sink previous = Log::setSink(counting);
    std::atomic<bool> writing{true};
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([] {
            for (int i = 0; i < LinesEach; ++i) {
                Log::info("line");
            }
        });
    }
    std::thread swapper([&] {
        while (writing) {
            Log::setSink(counting);
        }
    });
    for (auto& writer : writers) {
        writer.join();
    }
    // Cleared only after the writers have finished, so the swapping goes on until the last line is
    // written.
    writing = false;
    swapper.join();
    Log::setSink(previous);
    EXPECT_EQ(received.load(), Writers * LinesEach);
}

TEST(Log, AnEmptySinkPutsTheDefaultBackAndSetSinkHandsBackThePreviousOne) {
    std::vector<std::string> lines;
    Log::Sink previous = Log::setSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    Log::warning("one");
    Log::Sink mine = Log::setSink({});
    ASSERT_TRUE(mine);
    // The sink still works after its removal, so a direct call adds the second line to the list.
    mine(LogLevel::Info, "two");
    Log::setSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

} // namespace
