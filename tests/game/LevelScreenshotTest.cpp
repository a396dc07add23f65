#include "GameFixture.h"
#include "Shot.h"

#include <gtest/gtest.h>

namespace {

class LevelScreenshotTest : public GameFixture {
protected:
    std::unique_ptr<Shot> shoot(const std::string& name) {
        std::string path = driver->dataDir() + "/" + name;
        EXPECT_TRUE(driver->screenshot(path));
        return std::make_unique<Shot>(path);
    }
};

} // namespace

TEST_F(LevelScreenshotTest, PanelPauseMenuAndDialogsAppearWhereTheyBelong) {
    launch(0);
    driver->wait(0.5);
    auto plain = shoot("level.png");
    ASSERT_TRUE(plain->ok());
    // The pause button at the top right is the panel's teal circle, drawn over the level.
    Rgb pause = plain->at(1340 - 70, 640 - 50);
    EXPECT_GT(pause.g, pause.r) << "pause button colour";
    Rgb floor = plain->at(200, 100);

    driver->backKey();
    auto paused = shoot("paused.png");
    // The darkening dims what lies beneath, and the menu's panel lies bright over it.
    EXPECT_LT(paused->at(200, 100).brightness(), floor.brightness() / 2);
    EXPECT_GT(paused->at(670, 180).brightness(), 200);
    driver->backKey();

    level()->gameOver(nullptr, "这么容易都输了！");
    driver->frames(2);
    auto over = shoot("over.png");
    EXPECT_LT(over->at(200, 100).brightness(), floor.brightness() / 2);
    EXPECT_GT(over->at(670, 180).brightness(), 200);

    level()->gameWin(nullptr, "好厉害哦！");
    driver->wait(1.2);
    auto won = shoot("won.png");
    // The cheering figure has slid in to M + (−170, 0): its orange body covers that point.
    Rgb figure = won->at(670 - 170, 320);
    EXPECT_GT(figure.r, 200);
    EXPECT_LT(figure.b, 120);
}
