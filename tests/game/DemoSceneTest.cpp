/*
 * Plays a few frames of the demo scene headless, saves a screenshot in the driver's data
 * directory, loads it back and samples its pixels. The background colour (40, 120, 160) is the
 * reference: a region counts as drawn once one sampled pixel differs from it, so the test needs no
 * exact picture of the figure, the label or the button.
 */
#include "demo/DemoScene.h"

#include "engine/app/Director.h"
#include "engine/app/HeadlessDriver.h"

#include <SDL_image.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(SDL_Surface* surface, int x, int y) {
    // RGBA32 puts the bytes in the order r, g, b, a on every platform, so they can be read
    // directly whatever format the PNG was loaded in. Rows are pitch bytes apart, which may be
    // more than width * 4.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    Pixel pixel{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return pixel;
}

} // namespace

TEST(DemoScene, ScreenshotShowsTheColourLayerTheFigureTheLabelAndTheButton) {
    engine::HeadlessDriver driver;
    engine::Director::get()->startWith(DemoScene::create());
    driver.frames(3);
    std::string path = driver.dataDir() + "/demo.png";
    ASSERT_TRUE(driver.screenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1340);
    EXPECT_EQ(shot->h, 640);
    // The colour layer fills the corners.
    Pixel corner = pixelAt(shot, 5, 5);
    EXPECT_EQ(corner.r, 40);
    EXPECT_EQ(corner.g, 120);
    EXPECT_EQ(corner.b, 160);
    // Something other than the background is drawn where the figure, the label and the button stand.
    auto differsFromBackground = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) {
                Pixel p = pixelAt(shot, x, y);
                if (p.r != 40 || p.g != 120 || p.b != 160) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(differsFromBackground(300, 280, 370, 360)); // figure around (335, 320)
    EXPECT_TRUE(differsFromBackground(830, 170, 910, 210)); // label around (871, 192) from the top
    EXPECT_TRUE(differsFromBackground(840, 420, 900, 480)); // button around (871, 448) from the top
    // An area with nothing in it must stay background at every sampled pixel; without this, a
    // screenshot of noise would pass the three checks above.
    EXPECT_FALSE(differsFromBackground(1250, 560, 1330, 630));
    SDL_FreeSurface(shot);
}
