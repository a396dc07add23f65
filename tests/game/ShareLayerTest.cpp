/*
 * Exercises the share panel of the final screen: a share button that fans five network buttons out
 * and folds them back, saving a screenshot on opening. The tests tap at fixed points and then
 * check button positions, clicks, host messages and files in the data folder. Time matters
 * throughout, because the share button ignores taps while the fan moves; most tests therefore wait
 * a second after each tap, and a few stop midway on purpose.
 */
#include "ShareLayer.h"

#include "GameFixture.h"
#include "GameSceneFinal.h"
#include "NodeSearch.h"
#include "engine/ui/MenuItem.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Point;

namespace {

class ShareLayerTest : public GameFixture {
protected:
    static constexpr Point ShareButton{70, 50};
    // Where each network button comes to rest, in the order of their tags: entry i belongs to
    // FirstNetworkTag + i.
    static constexpr Point FanPoints[] = {{45, 255}, {125, 235}, {200, 195}, {250, 125}, {265, 45}};

    ShareLayer* open() {
        // Launching at 25 brings up GameSceneFinal, the screen panel() looks for; on another
        // screen the result is null, which the tests assert against first.
        launch(25);
        return panel();
    }
    ShareLayer* panel() const {
        auto* screen = running<GameSceneFinal>();
        return screen ? screen->getShareLayer() : nullptr;
    }
    std::vector<engine::MenuItem*> networkButtons() const {
        std::vector<engine::MenuItem*> buttons;
        engine::Node* menu = panel()->childWithTag(ShareLayer::NetworkMenuTag);
        for (int i = 0; i < ShareLayer::NetworkCount; ++i) {
            // Looked up by tag and not by order among the children, so index i means the same
            // network here, in FanPoints and in the list of funcs.
            buttons.push_back(
                dynamic_cast<engine::MenuItem*>(menu->childWithTag(ShareLayer::FirstNetworkTag + i)));
        }
        return buttons;
    }
    int clicks() const {
        auto played = effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), "common_click.mp3"));
    }
    std::filesystem::path shot() const { return std::filesystem::path(driver->dataDir()) / "share.png"; }
    // Width and height from the PNG header; zero when the file is not a PNG.
    std::pair<std::uint32_t, std::uint32_t> pngSize(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> head(24);
        // The first 24 bytes of a PNG end with its size: 8 bytes of signature, 8 of chunk length
        // and type, then width at 16 and height at 20.
        if (!in.read(reinterpret_cast<char*>(head.data()), 24) || head[1] != 'P' || head[2] != 'N' ||
            head[3] != 'G') {
            return {0, 0};
        }
        auto word = [&](int at) {
            // PNG stores numbers with the highest byte first: 0, 0, 5, 60 gives 5 * 256 + 60 =
            // 1340.
            return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
                   std::uint32_t(head[at + 2]) << 8 | head[at + 3];
        };
        return {word(16), word(20)};
    }
    std::vector<std::string> filesBesideTheShot() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(driver->dataDir())) {
            std::string name = entry.path().filename().string();
            // Catches a leftover such as a temporary file whose name contains "share"; the
            // finished picture itself is left out.
            if (name.find("share") != std::string::npos && name != "share.png") {
                names.push_back(name);
            }
        }
        return names;
    }
};

} // namespace

TEST_F(ShareLayerTest, TheShareButtonTakesTheTapAboveTheStackedNetworkButtons) {
    ASSERT_NE(open(), nullptr);
    // While closed, all the network buttons lie exactly under the share button, so the tap that
    // follows could reach any of them.
    for (engine::MenuItem* button : networkButtons()) {
        EXPECT_EQ(button->getPosition(), ShareButton);
    }
    driver->tap(ShareButton);
    driver->wait(1);
    EXPECT_TRUE(panel()->getIsOpen());
    EXPECT_EQ(clicks(), 1);
    // One click and no message together show that the share button took the tap and no network
    // button did.
    EXPECT_TRUE(host->messages().empty());
    for (int i = 0; i < ShareLayer::NetworkCount; ++i) {
        EXPECT_TRUE(networkButtons()[i]->isVisible());
        EXPECT_EQ(networkButtons()[i]->getPosition(), FanPoints[i]) << i;
    }
    // Closed again with the share button, the stack is under it and the share button still answers.
    driver->tap(ShareButton);
    driver->wait(1);
    EXPECT_FALSE(panel()->getIsOpen());
    driver->tap(ShareButton);
    driver->wait(1);
    EXPECT_TRUE(panel()->getIsOpen());
    EXPECT_TRUE(host->messages().empty());
}

TEST_F(ShareLayerTest, OpeningSavesAScreenshotOfTheWindowAndClosingTakesNone) {
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(shot()));
    driver->tap(ShareButton);
    ASSERT_TRUE(std::filesystem::exists(shot()));
    EXPECT_EQ(pngSize(shot()), std::make_pair(1340u, 640u));
    EXPECT_TRUE(filesBesideTheShot().empty());

    driver->wait(1);
    // With the first picture removed, a file found after closing could only have been written by
    // the closing.
    std::filesystem::remove(shot());
    driver->tap(ShareButton); // closes
    driver->wait(1);
    EXPECT_FALSE(std::filesystem::exists(shot()));
    driver->tap(ShareButton); // opens again: a fresh picture
    EXPECT_TRUE(std::filesystem::exists(shot()));
    EXPECT_TRUE(filesBesideTheShot().empty());
}

TEST_F(ShareLayerTest, TapsAreRefusedWhileTheFanMoves) {
    ASSERT_NE(open(), nullptr);
    driver->tap(ShareButton);
    // At 0.2 seconds the fan is still moving, so the second tap neither closes it nor clicks. By
    // 0.9 seconds in all, the last button has arrived and a tap works again.
    driver->wait(0.2);
    driver->tap(ShareButton);
    driver->wait(0.2);
    EXPECT_TRUE(panel()->getIsOpen());
    EXPECT_EQ(clicks(), 1);
    driver->wait(0.5);
    EXPECT_EQ(networkButtons().back()->getPosition(), FanPoints[4]);
    driver->tap(ShareButton);
    EXPECT_FALSE(panel()->getIsOpen());
}

TEST_F(ShareLayerTest, EachNetworkButtonFoldsTheFanAwayAndAsksTheHostToShareFromTheFinalScreen) {
    const char* funcs[] = {"weixin", "weixin_circle", "tencent_weibo", "qzone", "sina_weibo"};
    for (int i = 0; i < ShareLayer::NetworkCount; ++i) {
        // Every network gets a new game, so the message and click counts start from nothing each
        // time.
        ASSERT_NE(open(), nullptr);
        driver->tap(ShareButton);
        driver->wait(1);
        driver->tap(FanPoints[i]);
        ASSERT_EQ(host->messages().size(), 1u) << funcs[i];
        // The final screen is not a level, and its request carries levelTag 0 with isHelp true.
        EXPECT_EQ(host->messages()[0], std::string("{\"group\":\"share\", \"func\":\"") + funcs[i] +
                                           "\", \"attr\":{\"isHelp\":true, \"levelTag\":0}}");
        EXPECT_EQ(clicks(), 3) << funcs[i]; // opening, the network button, the fan closing
        EXPECT_FALSE(panel()->getIsOpen());
        driver->wait(1);
        for (engine::MenuItem* button : networkButtons()) {
            // After folding by way of a network button, the buttons are hidden as well as stacked,
            // so the next opening has to make them visible again.
            EXPECT_FALSE(button->isVisible());
            EXPECT_EQ(button->getPosition(), ShareButton);
        }
        // The next opening shows them again.
        driver->tap(ShareButton);
        driver->wait(1);
        EXPECT_TRUE(networkButtons()[i]->isVisible());
        stop();
    }
}

TEST_F(ShareLayerTest, ANetworkButtonTappedWhileTheFanMovesSharesButLeavesTheFanAlone) {
    ASSERT_NE(open(), nullptr);
    driver->tap(ShareButton);
    driver->wait(0.4); // the first button has arrived, the last is still on its way
    driver->tap(FanPoints[0]);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_NE(host->messages()[0].find("\"func\":\"weixin\""), std::string::npos);
    // One click for opening and one for the network button; the third, from the fan closing, is
    // missing because the fan was still moving.
    EXPECT_EQ(clicks(), 2);
    EXPECT_TRUE(panel()->getIsOpen());
    EXPECT_TRUE(networkButtons()[0]->isVisible());
}

TEST_F(ShareLayerTest, ThePromptGoesAwaySixAndAHalfSecondsAfterThePanelIsShown) {
    ASSERT_NE(open(), nullptr);
    // The two waits close in on the 6.5 seconds from both sides: the prompt is there at 6.4 and
    // gone at 6.6.
    driver->wait(6.4);
    EXPECT_NE(panel()->childWithTag(ShareLayer::PromptTag), nullptr);
    driver->wait(0.2);
    EXPECT_EQ(panel()->childWithTag(ShareLayer::PromptTag), nullptr);
}
