// The sheet table decoded ahead of each level names the sheet the level itself loads.
#include "LevelSheets.h"

#include "GameFixture.h"
#include "LevelControler.h"

#include <gtest/gtest.h>

namespace {

class LevelSheetsTest : public GameFixture {};

TEST_F(LevelSheetsTest, EachLevelLoadsTheSheetDecodedAheadOfIt) {
    launch();
    for (int tag = 1; tag <= 24; ++tag) {
        engine::Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(tag));
        driver->frames(1);
        ASSERT_NE(level(), nullptr) << "level " << tag;
        EXPECT_EQ(level()->getTexturePlistName(), LevelSheets::plistOf(tag)) << "level " << tag;
    }
    EXPECT_EQ(LevelSheets::plistOf(25), "");
    EXPECT_EQ(LevelSheets::plistOf(0), "");
}

} // namespace
