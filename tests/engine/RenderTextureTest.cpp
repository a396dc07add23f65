/*
 * Draws into offscreen render targets, reads the pixels back and compares them with expected
 * colours or with the PNG the target saved. A typical test creates a target, draws or clears, and
 * wraps readPixels() in a Picture, where atPoint counts from the bottom and atPixel counts rows
 * from the top. Tests that save name a folder through setOutputDir, or by swapping the director's
 * WritableDir, and decode the result with readBack. Whether background saves run in place is a
 * static setting of RenderTexture, so a test that switches it off has to switch it on again for
 * the tests after it.
 */
#include "engine/render/RenderTexture.h"

#include "PlatformLogRecorder.h"
#include "RenderFixtures.h"
#include "engine/platform/WritableDir.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace engine;
using namespace rendertest;
using platformtest::PlatformLogRecorder;

namespace {

class RenderTextureTest : public RenderFixture {
protected:
    // A red 10 × 10 square with its bottom-left corner at (4, 6).
    static Node* redSquare() {
        ColorLayer* square = ColorLayer::create(Red, 10, 10);
        square->setPosition(4, 6);
        return square;
    }

    // A file that cannot be loaded gives a 0 × 0 picture, so a comparison of size or bytes with
    // the drawn picture fails.
    static Picture readBack(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) {
            return Picture(0, 0, {});
        }
        // The loader picks the surface layout from the file, so the pixels are brought to R, G, B,
        // A byte order before they are compared.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
        // The rows are copied as one run of w * h * 4 bytes, which holds because a 32-bit surface
        // has no padding between rows. The copy must be made before the surface is freed.
        Picture picture(rgba->w, rgba->h, std::vector<std::uint8_t>(bytes, bytes + rgba->w * rgba->h * 4));
        SDL_FreeSurface(rgba);
        return picture;
    }

    static int filesIn(const std::string& dir) {
        int count = 0;
        for (auto& entry : std::filesystem::directory_iterator(dir)) {
            // The bool adds 1 for a regular file and 0 for a folder; subfolders are not entered.
            count += entry.is_regular_file();
        }
        return count;
    }
};

TEST_F(RenderTextureTest, DrawsOnePointPerPixelOnATransparentGround) {
    RenderTexture* target = RenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    target->draw(redSquare());
    Picture picture(64, 32, target->readPixels());
    // The square spans x 4 to 14 and y 6 to 16. The first two points lie just inside opposite
    // corners; (15, 7) and (5, 17) lie just past its right and top edges.
    EXPECT_TRUE(near(picture.atPoint(5, 7), Red));
    EXPECT_TRUE(near(picture.atPoint(13, 15), Red));
    EXPECT_TRUE(near(picture.atPoint(15, 7), Clear));
    EXPECT_TRUE(near(picture.atPoint(5, 17), Clear));
    EXPECT_TRUE(near(picture.atPoint(60, 30), Clear));
}

TEST_F(RenderTextureTest, KeepsWhatWasDrawnUntilCleared) {
    RenderTexture* target = RenderTexture::create(64, 32);
    target->draw(redSquare());
    ColorLayer* blue = ColorLayer::create(Blue, 5, 5);
    blue->setPosition(40, 20);
    // A draw must not wipe the target first: the red at (5, 7) comes from the draw before this
    // one.
    target->draw(blue);
    Picture both(64, 32, target->readPixels());
    EXPECT_TRUE(near(both.atPoint(5, 7), Red));
    EXPECT_TRUE(near(both.atPoint(42, 22), Blue));
    target->clear(Green);
    EXPECT_TRUE(near(Picture(64, 32, target->readPixels()).atPoint(5, 7), Green));
}

// Every texel different, so a copy taken row by row from the wrong place shows.
Color4 texelPattern(int x, int y) {
    // In the 37 × 23 picture red reaches 36 * 7 = 252 and green 22 * 11 = 242, so neither wraps
    // and the two together name one texel. Blue may wrap past 255 without harm.
    return {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
            static_cast<std::uint8_t>((x + 3 * y) * 5), 255};
}

TEST_F(RenderTextureTest, AFilePictureTheScreenAlreadyShowsIsDrawnWithItsOwnTexels) {
    constexpr int Width = 37;
    constexpr int Height = 23;
    ASSERT_TRUE(writeWebp(resource("pattern.png"), Width, Height, texelPattern));
    startDrawing();
    Sprite* onScreen = Sprite::fromImage("pattern.png");
    onScreen->setPosition(100, 100);
    scene_->addChild(onScreen);
    // The frame has to come before the capture, so that the picture has already been shown on
    // screen when the target draws it.
    Director::get()->drawFrame(1 / 60.f);

    RenderTexture* target = RenderTexture::create(64, 32);
    Sprite* captured = Sprite::fromImage("pattern.png");
    // With odd sizes the centre lies on a half: 37 / 2 + 5 = 23.5 puts the left edge at exactly 5,
    // and 11.5 + 4 = 15.5 puts the bottom at exactly 4. Whole-pixel edges let texels land one to
    // one.
    captured->setPosition(Width / 2.0f + 5, Height / 2.0f + 4);
    target->draw(captured);
    Picture picture(64, 32, target->readPixels());
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // Rows count from the top here: the sprite's top edge is at 4 + 23 = 27 points, so
            // texel row 0 is pixel row 32 - 27 = 5.
            Color4 seen = picture.atPixel(5 + x, 32 - 4 - Height + y);
            Color4 wanted = texelPattern(x, y);
            ASSERT_TRUE(seen.r == wanted.r && seen.g == wanted.g && seen.b == wanted.b && seen.a == wanted.a)
                << "texel " << x << "," << y << ": saw " << describe(seen) << ", wanted " << describe(wanted);
        }
    }
}

TEST_F(RenderTextureTest, DrawsTheRunningScene) {
    Scene* scene = Scene::create();
    scene->addChild(redSquare());
    Director::get()->startWith(scene);
    RenderTexture* target = RenderTexture::create(32, 32);
    // The test runs no frame after startWith, so the scene must be drawable into a target before
    // the first drawFrame.
    target->drawRunningScene();
    EXPECT_TRUE(near(Picture(32, 32, target->readPixels()).atPoint(5, 7), Red));
}

TEST_F(RenderTextureTest, SavesAPngInTheWritableDirectoryWithoutLeavingATempFile) {
    std::string dir = resource("data");
    auto writable = std::make_unique<WritableDir>();
    ASSERT_TRUE(writable->setPath(dir));
    // After the swap the local pointer owns the director's former service, and keeps it alive
    // until it is swapped back.
    std::swap(Director::get()->services().writableDir, writable);

    RenderTexture* target = RenderTexture::create(64, 32);
    target->draw(redSquare());
    bool saved = target->saveToFile("share.png");
    // Swapped back before the assertion, because a failed ASSERT leaves the test at once and the
    // director would keep the test's folder.
    std::swap(Director::get()->services().writableDir, writable);
    ASSERT_TRUE(saved);
    Picture written = readBack(dir + "/share.png");
    EXPECT_EQ(written.width(), 64);
    EXPECT_EQ(written.height(), 32);
    EXPECT_TRUE(near(written.atPoint(5, 7), Red));
    EXPECT_TRUE(near(written.atPoint(30, 20), Clear));
    // The picture alone makes one; a leftover temp file would make two.
    EXPECT_EQ(filesIn(dir), 1);

    // Saving again replaces the picture.
    target->setOutputDir(dir);
    target->clear(Blue);
    ASSERT_TRUE(target->saveToFile("share.png"));
    EXPECT_TRUE(near(readBack(dir + "/share.png").atPoint(5, 7), Blue));
    EXPECT_EQ(filesIn(dir), 1);
}

// The encoder trades effort for speed, never pixels: half-covered edges and see-through colours come back
// to the byte.
TEST_F(RenderTextureTest, TheSavedPictureHoldsExactlyThePixelsDrawn) {
    RenderTexture* target = RenderTexture::create(97, 41);
    target->setOutputDir(resource(""));
    target->clear({10, 200, 30, 128});
    for (int i = 0; i < 12; ++i) {
        // For i from 0 to 11 the channels stay within a byte: red 0 to 231, blue 255 down to 46,
        // alpha 40 to 227. The fractional sizes and positions put edges between pixels.
        ColorLayer* layer = ColorLayer::create(Color4{static_cast<std::uint8_t>(i * 21), 90,
                                                      static_cast<std::uint8_t>(255 - i * 19),
                                                      static_cast<std::uint8_t>(40 + i * 17)},
                                               13.5f + i, 7.25f + i);
        layer->setPosition(i * 7.3f, i * 2.6f);
        target->draw(layer);
    }
    std::vector<std::uint8_t> drawn = target->readPixels();
    ASSERT_TRUE(target->saveToFile("exact.png"));
    Picture written = readBack(resource("exact.png"));
    ASSERT_EQ(written.width(), 97);
    // Comparing the whole buffers also covers the height, since the width is already known to
    // match.
    EXPECT_EQ(written.rgba(), drawn);
}

// The frame that takes the picture only copies it: the file is written by a worker, and the game hears of
// it on its own thread, in a later frame, once the file is whole.
TEST_F(RenderTextureTest, ASaveInTheBackgroundReportsOnTheFramesThreadOnceTheFileIsWhole) {
    // Lets the save really go to a worker; put back below, before the first ASSERT can leave the
    // test.
    RenderTexture::setSavesInPlace(false);
    RenderTexture* target = RenderTexture::create(64, 32);
    target->setOutputDir(resource(""));
    target->draw(redSquare());
    std::vector<std::uint8_t> drawn = target->readPixels();
    std::vector<bool> reports;
    std::thread::id reportedOn;
    std::vector<std::uint8_t> onDisk;
    target->saveToFileInBackground("late.png", [&](bool saved) {
        reports.push_back(saved);
        reportedOn = std::this_thread::get_id();
        // Reading the file inside the callback shows that it is complete by the time the report
        // arrives.
        onDisk = readBack(resource("late.png")).rgba();
    });
    // The folder does not exist, so this save has to report false. The order of the two reports is
    // left open; only their number and one success are checked.
    target->saveToFileInBackground("nowhere/late.png", [&](bool saved) { reports.push_back(saved); });
    EXPECT_TRUE(reports.empty());
    // Reports arrive through drawFrame, so frames are run until both are in. The cap of 5000
    // frames with a 1 ms sleep each ends the wait after some seconds if one never comes.
    for (int frame = 0; frame < 5000 && reports.size() < 2; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Director::get()->drawFrame(1.0f / 60);
    }
    RenderTexture::setSavesInPlace(true);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), true), 1);
    EXPECT_EQ(reportedOn, std::this_thread::get_id());
    EXPECT_EQ(onDisk, drawn);
    // A failed save must not create the folder it was missing.
    EXPECT_FALSE(std::filesystem::exists(resource("nowhere")));
}

TEST_F(RenderTextureTest, ASaveInPlaceIsOnDiskAndReportedWithinTheCall) {
    RenderTexture::setSavesInPlace(true);
    RenderTexture* target = RenderTexture::create(16, 16);
    target->setOutputDir(resource(""));
    std::vector<bool> reports;
    target->saveToFileInBackground("now.png", [&](bool saved) {
        reports.push_back(saved && std::filesystem::exists(resource("now.png")));
    });
    // No frame is drawn in between, so exactly one report must have come within the call, with the
    // file already there.
    EXPECT_EQ(reports, std::vector<bool>{true});
}

TEST_F(RenderTextureTest, ImpossibleSizesAndFoldersFailWithALogLine) {
    for (auto [width, height] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 10}}) {
        // A new recorder for each size, so every refusal is held to one line of its own.
        PlatformLogRecorder log;
        EXPECT_EQ(RenderTexture::create(width, height), nullptr) << width << "x" << height;
        EXPECT_EQ(log.problems().size(), 1u);
    }
    RenderTexture* target = RenderTexture::create(8, 8);
    target->setOutputDir(resource("missing/folder"));
    PlatformLogRecorder log;
    EXPECT_FALSE(target->saveToFile("share.png"));
    EXPECT_EQ(log.problems().size(), 1u);
}

} // namespace
