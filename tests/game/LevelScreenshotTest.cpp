#include "GameFixture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int brightness() const { return (r + g + b) / 3; }
};

// A screenshot of the running frame, read back through SDL_image; y counts from the bottom like the game.
class Shot {
public:
    explicit Shot(const std::string& path) : surface_(IMG_Load(path.c_str())) {
        if (surface_) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface_);
            surface_ = rgba;
        }
    }
    ~Shot() { SDL_FreeSurface(surface_); }
    bool ok() const { return surface_ != nullptr; }
    Rgb at(int x, int yFromBottom) const {
        int y = surface_->h - 1 - yFromBottom;
        const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_;
};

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
