/*
 * Plays through the screen of scene tag 25 in its two shapes: without a list of other games it
 * offers a share panel, with one it advertises a game instead. The tests bring the screen up
 * through open(), find buttons and texts by walking its node tree, then tap, press keys or call in
 * as the host would. Results are read from the tree, the messages sent to the host, the saved
 * settings and, for the wave, the pixels of a screenshot.
 */
#include "GameSceneFinal.h"

#include "GameConfig.h"
#include "GameFixture.h"
#include "GameScrollView.h"
#include "HostCalls.h"
#include "LevelControler.h"
#include "LevelSelectorScene.h"
#include "MainScene.h"
#include "NodeSearch.h"
#include "ShareLayer.h"
#include "Shot.h"
#include "SurfaceLayer.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItem.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Director;
using engine::Point;

namespace {

class GameSceneFinalTest : public GameFixture {
protected:
    // The screen as the level after level 24 builds it, once the host has listed its other games.
    GameSceneFinal* open(const std::string& otherGames) {
        if (otherGames.empty()) {
            launch(25);
        } else {
            launch();
            // The list goes in between starting the game and asking for scene 25, so that the
            // scene finds it while being built.
            HostCalls::addMoreVersion(otherGames.c_str());
            Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(25));
            driver->frames(1);
        }
        return screen();
    }
    GameSceneFinal* screen() const { return running<GameSceneFinal>(); }
    // Compares the frame of an item's normal state and gives nullptr when none matches, so a
    // caller that dereferences the result relies on the button being there.
    engine::MenuItem* buttonShowing(const std::string& frame) const {
        return findFirst<engine::SpriteItem>(screen()->getMenu(), [&](engine::SpriteItem* item) {
            return item->normalSprite()->frameName() == frame;
        });
    }
    bool showsText(const std::string& text) const {
        return findFirst<engine::Label>(
                   screen(), [&](engine::Label* label) { return label->getString() == text; }) != nullptr;
    }
    int clicks() const {
        auto played = effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), "common_click.mp3"));
    }
};

} // namespace

TEST_F(GameSceneFinalTest, WithoutOtherGamesItPromisesMoreLevelsAndShowsTheSharePanel) {
    ASSERT_NE(open(""), nullptr);
    EXPECT_TRUE(showsText("更多精彩关卡，请期待升级.......先不要卸载哦！"));
    EXPECT_EQ(buttonShowing("all-pass-home-1.png")->getPosition(), Point(478, 212));
    EXPECT_EQ(buttonShowing("all-pass-list-1.png")->getPosition(), Point(588, 212));
    EXPECT_EQ(buttonShowing("all-past-move-version.png"), nullptr);
    ASSERT_NE(screen()->getShareLayer(), nullptr);
    EXPECT_EQ(screen()->getShareLayer()->getParent(), screen());
    EXPECT_EQ(screen()->getShareLayer()->getZOrder(), 100);
    // No level furniture but the coin overlay, for the coins of a share: no panel, no background music.
    EXPECT_EQ(screen()->getPanelLayer(), nullptr);
    EXPECT_EQ(screen()->getChildrenCount(), 5u); // background, headline, menu, share panel, coin overlay
    EXPECT_EQ(findAll<SurfaceLayer>(screen()).size(), 1u);
    EXPECT_FALSE(audio().isMusicPlaying());
}

// The host reports a share made from this screen while the player still looks at it.
TEST_F(GameSceneFinalTest, TheCoinsOfASuccessfulShareFlyOnThisScreen) {
    open("");
    driver->tap({70, 50});
    driver->wait(1);
    driver->tap({125, 235});
    HostCalls::shareSuccess(0);
    driver->frames(1);
    EXPECT_EQ(GameConfig::shareConfig()->getScore(), 102);
    EXPECT_TRUE(showsText("+2"));
    // A pending change of zero shows that the screen has taken up the two coins, here within a
    // single frame: 100 + 2 = 102.
    EXPECT_EQ(GameConfig::shareConfig()->getScoreChange(), 0);
    driver->wait(1.5);
    EXPECT_FALSE(showsText("+2"));
    ASSERT_NE(screen(), nullptr);
}

TEST_F(GameSceneFinalTest, WithOtherGamesItAdvertisesTheFirstAndForwardsItsLink) {
    // Names and links alternate between the bars, so these six fields are three games, and the
    // first pair is the one expected on screen.
    ASSERT_NE(open("脑洞大冒险|http://a.cn/1|二号|http://a.cn/2|三号|http://a.cn/3"), nullptr);
    EXPECT_TRUE(showsText("最新Wobblix情报，新版Wobblix游戏出炉请点击下载！！！"));
    EXPECT_TRUE(showsText("脑洞大冒险"));
    EXPECT_FALSE(showsText("二号"));
    EXPECT_EQ(screen()->getShareLayer(), nullptr);
    EXPECT_TRUE(findAll<ShareLayer>(screen()).empty());
    EXPECT_EQ(buttonShowing("all-pass-home-1.png")->getPosition(), Point(1160, 60));
    EXPECT_EQ(buttonShowing("all-pass-list-1.png")->getPosition(), Point(1280, 60));
    ASSERT_NE(buttonShowing("all-past-move-version.png"), nullptr);
    EXPECT_EQ(buttonShowing("all-past-move-version.png")->getPosition(), Point(530, 250));

    // Starting up may already have sent messages, so the tap is judged by the one message it adds.
    std::size_t before = host->messages().size();
    driver->tap({530, 250});
    driver->frames(1);
    ASSERT_EQ(host->messages().size(), before + 1);
    EXPECT_EQ(host->messages().back(),
              "{\"group\":\"about\", \"func\":\"forward\", \"attr\":{\"url\":\"http://a.cn/1\"}}");
    EXPECT_EQ(clicks(), 0);
    EXPECT_NE(screen(), nullptr);
}

TEST_F(GameSceneFinalTest, TheForwardedLinkIsEscaped) {
    // The link holds one backslash and one quote before the x; in the message the backslash is
    // doubled and the quote gets a backslash of its own, four characters in total.
    ASSERT_NE(open("怪|http://a.cn/\\\"x"), nullptr);
    driver->tap({530, 250});
    EXPECT_EQ(host->messages().back(),
              "{\"group\":\"about\", \"func\":\"forward\", \"attr\":{\"url\":\"http://a.cn/\\\\\\\"x\"}}");
}

TEST_F(GameSceneFinalTest, EnteringSetsTheCurrentLevelToZeroSoTheListOpensOnItsFirstPage) {
    launch();
    // Starts from 24 so that the zero read later must come from entering the screen.
    LevelControler::shareControler()->setCurrentLevelTag(24);
    Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(25));
    driver->frames(1);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(LevelControler::shareControler()->getCurrentLevelTag(), 0);
    // The fallback of -1 tells a stored zero from a key that was not written.
    EXPECT_EQ(driver->settings().getInt("key_current_level", -1), 0);
    driver->tap({588, 212});
    driver->frames(1);
    auto* list = running<LevelSelectorScene>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getScrollView()->getCurPage(), 0);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(GameSceneFinalTest, HomeLeadsToTheStartScreenAndTheBackKeyDoesNothing) {
    for (const std::string& otherGames : {std::string(), std::string("A|http://a.cn")}) {
        GameSceneFinal* final = open(otherGames);
        ASSERT_NE(final, nullptr);
        driver->backKey();
        driver->menuKey();
        driver->frames(1);
        EXPECT_EQ(screen(), final);
        // The button lies at (478, 212) without other games and at (1160, 60) with them, so the
        // tap asks it for its place.
        driver->tap(buttonShowing("all-pass-home-1.png")->getPosition());
        driver->frames(1);
        EXPECT_NE(running<MainScene>(), nullptr) << otherGames;
        stop();
    }
}

// The wave along the bottom must bend smoothly all the way to the right edge of a wide phone: the height
// of its top edge, column by column, turns by no more than a gentle curve does.
TEST_F(GameSceneFinalTest, TheWaveRunsSmoothlyToTheRightEdgeOfAWidePhone) {
    surfaceWidth = 2400;
    surfaceHeight = 1080;
    ASSERT_NE(open(""), nullptr);
    driver->frames(2);
    std::string path = driver->dataDir() + "/final-wide.png";
    ASSERT_TRUE(driver->screenshot(path));
    Shot shot(path);
    ASSERT_TRUE(shot.ok());
    const Rgb wave{168, 220, 200};
    auto close = [](Rgb a, Rgb b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 40;
    };
    // The design is 640 units high: at 1080 pixels the scale is 1.6875, so column 700 becomes 1181
    // and the search height 260 becomes 438.
    double scale = surfaceHeight / 640.0;
    // Right of the buttons, from where the wave's top can lie down to the bottom.
    int firstColumn = static_cast<int>(700 * scale);
    int lastColumn = shot.width() - 3;
    std::vector<int> top;
    for (int x = firstColumn; x <= lastColumn; ++x) {
        int y = static_cast<int>(260 * scale);
        // Goes down from there, y being counted from the bottom, until a pixel is close to the
        // wave's colour; a column without one ends at 0.
        while (y > 0 && !close(shot.at(x, y), wave)) {
            --y;
        }
        top.push_back(y);
    }
    constexpr int Step = 30;
    int sharpest = 0;
    for (std::size_t i = Step; i + Step < top.size(); ++i) {
        // The second difference over 30 columns ignores a steady slope and grows at a kink:
        // heights 100, 110, 120 give 0, while 100, 110, 110 give 10, beyond the limit of 4.
        sharpest = std::max(sharpest, std::abs(top[i + Step] - 2 * top[i] + top[i - Step]));
    }
    EXPECT_LE(sharpest, 4);
}
