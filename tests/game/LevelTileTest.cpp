/*
 * Checks the tiles of the level selection in two ways: by walking the scene's nodes for the
 * sprites and labels they hold, and by reading pixels from screenshots. Each test goes through
 * openList, which launches the game, sets the progress and only then builds the list scene. The
 * dimming test needs two games, one with the level open and one with it locked, and compares their
 * pictures.
 */
#include "GameFixture.h"
#include "LevelControler.h"
#include "LevelItemNode.h"
#include "LevelSelectorScene.h"
#include "NodeSearch.h"
#include "Shot.h"
#include "Utils.h"
#include "engine/render/Label.h"

#include <gtest/gtest.h>
#include <string>

using engine::Director;
using engine::Point;

namespace {

class LevelTileTest : public GameFixture {
protected:
    // The level selection on the page of the level given, with the levels below lastOpen passed.
    LevelSelectorScene* openList(int lastOpen, int page = 1) {
        launch();
        LevelControler::shareControler()->setLastLevelTag(lastOpen);
        // Four levels make a page, and the page is chosen through its first level: page 1 gives
        // tag 1, page 3 gives (3 - 1) * 4 + 1 = 9.
        LevelControler::shareControler()->setCurrentLevelTag((page - 1) * 4 + 1);
        Director::get()->switchTo(LevelSelectorScene::scene());
        driver->frames(2);
        return running<LevelSelectorScene>();
    }
    std::unique_ptr<Shot> shoot(const std::string& name) {
        std::string path = driver->dataDir() + "/" + name + ".png";
        EXPECT_TRUE(driver->screenshot(path));
        return std::make_unique<Shot>(path);
    }
    static engine::Rect worldBox(engine::Node* node) {
        engine::Rect box = Utils::boxOf(node);
        // The origin is converted by the parent, whose space the box is measured in. Width and
        // height are carried over unchanged, so two boxes compare correctly only where no ancestor
        // scales them.
        Point origin = node->getParent()->toWorld(box.origin);
        return {origin.x, origin.y, box.size.width, box.size.height};
    }
};

} // namespace

TEST_F(LevelTileTest, PassedLevelsAreCheckedTheOpenOneIsPlainTheRestLocked) {
    LevelSelectorScene* list = openList(6);
    auto tiles = findAll<LevelItemNode>(list);
    ASSERT_EQ(tiles.size(), 24u);
    for (LevelItemNode* tile : tiles) {
        int tag = tile->getLevelTag();
        // With level 6 as the last open one, tags 1 to 5 carry the check, 7 to 24 the lock, and 6
        // neither.
        EXPECT_EQ(spritesShowing(tile, "level-passed.png").size(), tag < 6 ? 1u : 0u) << tag;
        EXPECT_EQ(spritesShowing(tile, "lock-level.png").size(), tag > 6 ? 1u : 0u) << tag;
        EXPECT_EQ(spritesShowing(tile, "level-badge.png").size(), 1u) << tag;
    }
}

TEST_F(LevelTileTest, EveryNumberFitsInsideItsBadge) {
    LevelSelectorScene* list = openList(1);
    for (LevelItemNode* tile : findAll<LevelItemNode>(list)) {
        std::string number = std::to_string(tile->getLevelTag());
        // The whole text has to match, so a label that merely contains the digits is passed over.
        auto* label = findFirst<engine::Label>(
            tile, [&](engine::Label* candidate) { return candidate->getString() == number; });
        auto badges = spritesShowing(tile, "level-badge.png");
        ASSERT_TRUE(label && badges.size() == 1) << number;
        engine::Rect badge = worldBox(badges.front());
        engine::Rect text = worldBox(label);
        // The badge's dark rim is five points wide; the digits stay inside it.
        EXPECT_GE(text.minX(), badge.minX() + 5) << number;
        EXPECT_LE(text.maxX(), badge.maxX() - 5) << number;
    }
}

TEST_F(LevelTileTest, TheLockDimsThePictureButNotTheName) {
    // Level 2's tile, second on the first page, open and then locked.
    const Point nameBand{814 - 100, 480 + 60};
    const Point picture{814 - 80, 480 - 20};
    openList(2);
    auto open = shoot("open");
    // The first game ends before the second is launched; its picture stays usable because Shot has
    // already loaded the pixels.
    stop();
    openList(1);
    auto locked = shoot("locked");
    Rgb bandOpen = open->at(static_cast<int>(nameBand.x), static_cast<int>(nameBand.y));
    Rgb bandLocked = locked->at(static_cast<int>(nameBand.x), static_cast<int>(nameBand.y));
    EXPECT_NEAR(bandLocked.brightness(), bandOpen.brightness(), 8);
    // The picture has to lose more than a quarter of its brightness: from 120 when open it must
    // fall below 90.
    EXPECT_LT(locked->at(static_cast<int>(picture.x), static_cast<int>(picture.y)).brightness(),
              open->at(static_cast<int>(picture.x), static_cast<int>(picture.y)).brightness() * 3 / 4);
}
