/*
 * Checks the path from a plist sheet through FrameCache and TextureCache to the pixels a Sprite
 * draws. A painted 64 × 64 sheet holds the same small picture stored upright, turned and trimmed,
 * and probes around (100, 100) tell whether each is shown upright and in the right place. Other
 * tests cover cropping, replacing a frame, removing sheets and dropping textures nobody uses. The
 * rest feed in missing, damaged or falsely sized files and expect an empty sprite and a fixed
 * number of log lines. Both caches are shared objects, so tests that loop over files use new names
 * or clear a cache between rounds.
 */
#include "engine/render/FrameCache.h"

#include "PlatformLogRecorder.h"
#include "RenderFixtures.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace engine;
using namespace rendertest;
using platformtest::PlatformLogRecorder;

namespace {

// A 64 × 64 sheet on a yellow ground, so a frame read from the wrong place shows yellow. The picture used by
// the frames is 20 × 10: red top-left, green top-right, blue bottom-left, white bottom-right.
Color4 picture(int x, int y) {
    // For example, (3, 2) is red, (12, 2) green, (3, 7) blue and (12, 7) white.
    return quadrants(x, y, 20, 10);
}

// A picture stored turned a quarter clockwise: stored pixel (sx, sy) shows upright pixel (sy, 9 - sx).
Color4 turned(int sx, int sy) {
    // For example, stored (9, 0) shows upright (0, 0), so the red corner sits at the top right of
    // the stored block, and stored (0, 0) shows upright (0, 9), which is blue.
    return picture(sy, 9 - sx);
}

// Paints the sheet pixel by pixel. The blocks must agree with the rectangles in SheetFrames: move
// one and the other has to follow, or probes will hit yellow.
Color4 sheetPixel(int x, int y) {
    // The right and bottom edges are excluded: a block at x 0 with width 20 covers 0 to 19, so
    // neighbouring blocks cannot overlap by a pixel.
    auto in = [&](int left, int top, int w, int h) {
        return x >= left && x < left + w && y >= top && y < top + h;
    };
    if (in(0, 0, 20, 10)) {
        return picture(x, y);
    }
    // A turned block takes 10 × 20 pixels here although the plist gives its size as {20,10}: for a
    // turned frame the plist holds the upright size.
    if (in(30, 0, 10, 20)) {
        return turned(x - 30, y);
    }
    if (in(0, 30, 20, 10)) {
        return picture(x, y - 30);
    }
    if (in(44, 30, 10, 20)) {
        return turned(x - 44, y - 30);
    }
    // Ten red rows over ten green ones. With an unequal top and bottom, a crop taken at the wrong
    // height shows the wrong colour.
    if (in(0, 44, 10, 20)) {
        return y - 44 < 10 ? Red : Green;
    }
    return Yellow;
}

// The fields are name, rectangle in the texture, offset, turned or not, and untrimmed size. The
// offset moves the picture's centre from the untrimmed centre, y up. For trimmed.png the centre of
// 40 × 40 is (20, 20) from the top left, so {5,5} puts the picture's centre at (25, 15) with y
// down, and the picture spans x 15 to 35 and y 10 to 20.
const std::vector<PlistFrame> SheetFrames = {
    {"upright.png", "{{0,0},{20,10}}", "{0,0}", false, "{20,10}"},
    {"turned.png", "{{30,0},{20,10}}", "{0,0}", true, "{20,10}"},
    {"trimmed.png", "{{0,30},{20,10}}", "{5,5}", false, "{40,40}"},
    {"turnedTrimmed.png", "{{44,30},{20,10}}", "{-5,-5}", true, "{40,40}"},
    {"tall.png", "{{0,44},{10,20}}", "{0,0}", false, "{10,20}"},
};

class FrameCacheTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_TRUE(writePng(resource("sheet.png"), 64, 64, sheetPixel));
        writeText(resource("sheet.plist"), sheetPlist(SheetFrames, "sheet.png"));
        startDrawing();
    }

    // Returns a sprite that is already in the scene. An unknown frame name still gives a sprite,
    // only an empty one, so callers need no null check.
    Sprite* spriteAt(const std::string& frame, Point position) {
        Sprite* sprite = Sprite::fromFrame(frame);
        sprite->setPosition(position);
        scene_->addChild(sprite);
        return sprite;
    }

    // Draws before reading, so the returned picture shows the scene as it is at the call.
    Picture draw() {
        Director::get()->drawScene();
        return Picture(*renderer_);
    }
};

TEST_F(FrameCacheTest, RotatedAndTrimmedFramesShowTheirUprightPicture) {
    ASSERT_TRUE(FrameCache::shared().addSheet("sheet.plist"));
    struct Case {
        const char* frame;
        Size contentSize;
        std::vector<Probe> probes;
    };
    // Each sprite sits at (100, 100).
    const std::vector<Probe> upright = {{{95, 103}, Red},   {{105, 103}, Green}, {{95, 97}, Blue},
                                        {{105, 97}, White}, {{100, 107}, Black}, {{88, 100}, Black}};
    // Scene y runs up. A 20 × 10 sprite centred on (100, 100) covers x 90 to 110 and y 95 to 105,
    // so (95, 103) falls in its red quarter and (100, 107) outside it. In turnedTrimmed.png the
    // offset {-5,-5} moves the centre to (95, 95), so the picture covers x 85 to 105 and y 90 to
    // 100 and red is found at (90, 98).
    const Case cases[] = {
        {"upright.png", {20, 10}, upright},
        {"turned.png", {20, 10}, upright},
        // The trimmed picture's centre is 5 points right of and above the untrimmed centre.
        {"trimmed.png",
         {40, 40},
         {{{100, 108}, Red},
          {{110, 108}, Green},
          {{100, 102}, Blue},
          {{110, 102}, White},
          {{85, 85}, Black}}},
        {"turnedTrimmed.png",
         {40, 40},
         {{{90, 98}, Red}, {{100, 98}, Green}, {{90, 92}, Blue}, {{100, 92}, White}, {{110, 110}, Black}}},
    };
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        Sprite* sprite = spriteAt(c.frame, {100, 100});
        // A trimmed frame reports its untrimmed size, so layout does not depend on how much margin
        // the packer cut off.
        EXPECT_EQ(sprite->getContentSize(), c.contentSize) << c.frame;
        expectProbes(draw(), c.probes, c.frame);
    }
}

TEST_F(FrameCacheTest, TextureRectCropsThePictureOfTheFrameNotOfTheSheet) {
    ASSERT_TRUE(FrameCache::shared().addSheet("sheet.plist"));
    struct Case {
        const char* frame;
        Rect crop; // frame points, from its top-left corner, y down
        std::vector<Probe> probes;
    };
    // The cropped part is centred on the sprite's position. For tall.png, Rect(0, 5, 10, 10) takes
    // rows 5 to 14, five red and five green, so red appears above y 100 and green below. For
    // trimmed.png the picture starts at (15, 10) inside the frame, so Rect(15, 10, 10, 5) is
    // exactly its red quarter, and Rect(0, 0, 20, 20) leaves only a strip 5 points wide, drawn at
    // x 105 to 110 and y 90 to 100.
    const Case cases[] = {
        // "tall" is red over green; its top half is all red.
        {"tall.png", Rect(0, 0, 10, 10), {{{97, 97}, Red}, {{103, 103}, Red}, {{100, 107}, Black}}},
        {"tall.png", Rect(0, 5, 10, 10), {{{100, 103}, Red}, {{100, 97}, Green}}},
        {"turned.png", Rect(10, 5, 10, 5), {{{100, 100}, White}, {{96, 98}, White}, {{104, 102}, White}}},
        {"trimmed.png", Rect(15, 10, 10, 5), {{{100, 100}, Red}, {{96, 98}, Red}, {{104, 102}, Red}}},
        // Mostly the empty margin of the trimmed frame: only the picture's left edge shows, bottom-right.
        {"trimmed.png",
         Rect(0, 0, 20, 20),
         {{{107, 97}, Red}, {{107, 92}, Blue}, {{100, 105}, Black}, {{95, 95}, Black}}},
    };
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        Sprite* sprite = spriteAt(c.frame, {100, 100});
        sprite->setTextureRect(c.crop);
        EXPECT_EQ(sprite->getContentSize(), c.crop.size) << c.frame;
        expectProbes(draw(), c.probes, c.frame);
    }
}

TEST_F(FrameCacheTest, ChangingTheFrameKeepsThePositionAndShowsTheWholeNewFrame) {
    ASSERT_TRUE(FrameCache::shared().addSheet("sheet.plist"));
    Sprite* sprite = spriteAt("tall.png", {100, 100});
    // A crop is set first so that the change of frame has something to undo: the new frame must be
    // shown whole, not through the old rectangle.
    sprite->setTextureRect(Rect(0, 0, 10, 10));
    ASSERT_TRUE(sprite->setFrameByName("trimmed.png"));
    EXPECT_EQ(sprite->getPosition(), Point(100, 100));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
    EXPECT_EQ(sprite->textureRect(), Rect(0, 0, 40, 40));
    EXPECT_EQ(sprite->frameName(), "trimmed.png");
    // A failed change returns false and leaves the sprite on the frame it had.
    EXPECT_FALSE(sprite->setFrameByName("nowhere.png"));
    EXPECT_EQ(sprite->frameName(), "trimmed.png");
}

TEST_F(FrameCacheTest, SheetFramesShareTheCachedTextureAndLeaveWithTheirSheet) {
    ASSERT_TRUE(FrameCache::shared().addSheet("sheet.plist"));
    EXPECT_TRUE(FrameCache::shared().hasSheet("sheet.plist"));
    EXPECT_EQ(FrameCache::shared().sheetOf("tall.png"), "sheet.plist");
    SpriteFrame* frame = FrameCache::shared().frame("tall.png");
    ASSERT_NE(frame, nullptr);
    // Pointers are compared: the frame must use the very texture object in the cache, not a second
    // copy of the picture.
    EXPECT_EQ(frame->texture(), TextureCache::shared().get("sheet.png"));
    // Made before the sheet is removed, because afterwards the name no longer finds a frame.
    Sprite* kept = spriteAt("tall.png", {100, 100});

    FrameCache::shared().removeSheet("sheet.plist");
    EXPECT_FALSE(FrameCache::shared().hasSheet("sheet.plist"));
    EXPECT_EQ(FrameCache::shared().sheetOf("tall.png"), "");
    PlatformLogRecorder log;
    EXPECT_EQ(FrameCache::shared().frame("tall.png"), nullptr);
    EXPECT_EQ(log.problems().size(), 1u);
    // A sprite made before keeps its frame and its pixels.
    EXPECT_TRUE(near(draw().atPoint(100, 105), Red));
    EXPECT_EQ(kept->frameName(), "tall.png");
}

TEST_F(FrameCacheTest, TextureIsLookedForBesideTheSheet) {
    std::filesystem::create_directory(resource("sub"));
    std::filesystem::copy_file(resource("sheet.png"), resource("sub/sheet.png"));
    // The plist names plain sheet.png, and a file of that name exists both in the root and in sub.
    // Their pixels are equal, so only the pointer comparison below can tell which one was loaded.
    writeText(resource("sub/nested.plist"), sheetPlist(SheetFrames, "sheet.png"));
    ASSERT_TRUE(FrameCache::shared().addSheet("sub/nested.plist"));
    EXPECT_EQ(FrameCache::shared().frame("tall.png")->texture(), TextureCache::shared().get("sub/sheet.png"));
}

TEST_F(FrameCacheTest, BadSheetsAddNothingAndSayWhichFileFailed) {
    writeText(resource("garbage.plist"), "<plist><dict><key>frames");
    writeText(resource("lost.plist"), sheetPlist(SheetFrames, "lost.png"));
    struct Case {
        const char* sheet;
        const char* named; // what the log line must name
    };
    // The line must name the file that is really at fault: lost.plist itself reads well, so its
    // missing picture is named instead.
    const Case cases[] = {
        {"absent.plist", "absent.plist"}, {"garbage.plist", "garbage.plist"}, {"lost.plist", "lost.png"}};
    for (const Case& c : cases) {
        PlatformLogRecorder log;
        EXPECT_FALSE(FrameCache::shared().addSheet(c.sheet)) << c.sheet;
        EXPECT_FALSE(FrameCache::shared().hasSheet(c.sheet)) << c.sheet;
        ASSERT_EQ(log.problems().size(), 1u) << c.sheet;
        EXPECT_NE(log.problems()[0].find(c.named), std::string::npos) << log.problems()[0];
    }
    // lost.plist does list tall.png, so this shows that a sheet whose texture fails leaves none of
    // its frames behind.
    EXPECT_EQ(FrameCache::shared().sheetOf("tall.png"), "");
}

TEST_F(FrameCacheTest, FrameOutsideItsTextureIsLeftOutWithALogLine) {
    // The second rectangle reaches 60 + 10 = 70 on a 64-pixel texture. Only that frame is dropped;
    // the sheet still loads and its valid frame can be used.
    writeText(resource("spill.plist"),
              sheetPlist({SheetFrames[0], {"spill.png", "{{60,60},{10,10}}", "{0,0}", false, "{10,10}"}},
                         "sheet.png"));
    PlatformLogRecorder log;
    ASSERT_TRUE(FrameCache::shared().addSheet("spill.plist"));
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("spill.png"), std::string::npos);
    EXPECT_NE(FrameCache::shared().frame("upright.png"), nullptr);
}

TEST_F(FrameCacheTest, MissingFrameOrImageGivesAnEmptySpriteAndOneLineEach) {
    PlatformLogRecorder log;
    Sprite* noFrame = spriteAt("ghost.png", {100, 100});
    Sprite* again = spriteAt("ghost.png", {100, 100});
    Sprite* noImage = Sprite::fromImage("ghost_image.png");
    // The sprite is not needed, only the request: asking for the same missing image again must not
    // log a second line.
    Sprite::fromImage("ghost_image.png");
    scene_->addChild(noImage);
    for (Sprite* sprite : {noFrame, again, noImage}) {
        EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
        EXPECT_EQ(sprite->texture(), nullptr);
    }
    // Four requests for two missing names give two lines, in the order the names were first asked
    // for.
    ASSERT_EQ(log.problems().size(), 2u);
    EXPECT_NE(log.problems()[0].find("ghost.png"), std::string::npos);
    EXPECT_NE(log.problems()[1].find("ghost_image.png"), std::string::npos);
    EXPECT_TRUE(near(draw().atPoint(100, 100), Black));
}

TEST_F(FrameCacheTest, DamagedImageIsAnEmptySpriteNotACrash) {
    // The file begins with a genuine PNG signature, so it passes for a PNG and fails only when its
    // contents are decoded.
    writeText(resource("broken.png"), std::string("\x89PNG\r\n\x1a\n", 8) + "not really");
    PlatformLogRecorder log;
    Sprite* sprite = Sprite::fromImage("broken.png");
    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_EQ(log.problems().size(), 1u);
}

// Computes the CRC-32 that PNG chunks carry, bit by bit and without a table, which is enough for a
// few header bytes.
std::uint32_t pngCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    // The bytes are read as unsigned: a plain char may be signed, and a byte such as 0x89 would
    // then spread ones over the upper bits of the sum.
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // The bracket is a mask: a low bit of 1 gives 0u - 1u, all ones, so the polynomial is
            // applied; a low bit of 0 gives zero and only the shift remains.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Overwrites four bytes in place, highest first, so the string must already reach at + 4. For
// example, 60000 is 0xEA60 and is stored as 00 00 EA 60.
void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    }
}

// A 4 × 4 PNG whose header, checksum and all, claims another size: the body stays a few bytes.
void writePngClaiming(const std::string& path, std::uint32_t width, std::uint32_t height) {
    ASSERT_TRUE(writePng(path, 4, 4, [](int, int) { return Red; }));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The signature takes bytes 0 to 7 and the header chunk's length and type bytes 8 to 15, so
    // width is at 16 and height at 20.
    putBigEndian(bytes, 16, width);
    putBigEndian(bytes, 20, height);
    // Must come after both sizes are written. The checksum covers the chunk's type and its 13 data
    // bytes, 17 bytes from offset 12; a stale one would get the file refused as corrupt rather
    // than for its size.
    putBigEndian(bytes, 29, pngCrc(bytes.substr(12, 17)));
    writeText(path, bytes);
}

// Writes the lowest count bytes, lowest first, and drops the rest. With a count of 3, 59999
// (0xEA5F) becomes 5F EA 00.
void putLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    }
}

// A 4 × 4 lossless WebP behind an extended header whose canvas claims another size.
void writeWebpClaiming(const std::string& path, std::uint32_t width, std::uint32_t height) {
    ASSERT_TRUE(writeWebp(path, 4, 4, [](int, int) { return Red; }));
    std::ifstream in(path, std::ios::binary);
    std::string small((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The new start is 30 bytes long: 12 for the RIFF header, 4 for the chunk name and 14 to be
    // filled in below. substr(12) drops the small file's own RIFF header and keeps its image
    // chunk.
    std::string bytes = "RIFF----WEBPVP8X" + std::string(14, '\0') + small.substr(12);
    // The RIFF length leaves out the first 8 bytes, the tag and the length field itself; it
    // replaces the four dashes.
    putLittleEndian(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8), 4);
    putLittleEndian(bytes, 16, 10, 4);
    // The canvas is stored as size minus one in three bytes, so a size of zero cannot be expressed
    // this way. That is why the 0 × 16 case exists only as PNG.
    putLittleEndian(bytes, 24, width - 1, 3);
    putLittleEndian(bytes, 27, height - 1, 3);
    writeText(path, bytes);
}

TEST_F(FrameCacheTest, ASheetWhosePictureClaimsAnAbsurdSizeIsRefusedUnreadAndTheRestPlaysOn) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        const char* named;
        bool webp;
    };
    // Width and height are each made extreme in turn while the other side stays tiny, so each side
    // has to be judged by itself.
    const Case cases[] = {{60000, 1, "60000x1", false}, {1, 60000, "1x60000", false},
                          {32769, 2, "32769x2", false}, {0, 16, "0x16", false},
                          {60000, 1, "60000x1", true},  {1, 60000, "1x60000", true},
                          {32769, 2, "32769x2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.named) + (c.webp ? " WebP" : " PNG"));
        if (c.webp) {
            writeWebpClaiming(resource("huge.png"), c.width, c.height);
        } else {
            writePngClaiming(resource("huge.png"), c.width, c.height);
        }
        // A missing frame name is logged only once, so each round needs its own. The name also
        // avoids containing "huge.png", which lets the check on the first line tell the picture's
        // problem from the frame's.
        std::string frame = std::string("huge-") + c.named + (c.webp ? "-webp" : "") + ".png";
        writeText(resource("huge.plist"),
                  sheetPlist({{frame, "{{0,0},{1,1}}", "{0,0}", false, "{1,1}"}}, "huge.png"));
        PlatformLogRecorder log;
        // The picture is asked for three times, by prefetch, by the sheet and by fromImage, and
        // must be reported once in all.
        TextureCache::shared().prefetch("huge.png");
        EXPECT_FALSE(FrameCache::shared().addSheet("huge.plist"));
        Sprite* sprite = spriteAt(frame, {100, 100});
        EXPECT_EQ(sprite->texture(), nullptr);
        EXPECT_EQ(Sprite::fromImage("huge.png")->texture(), nullptr);
        ASSERT_EQ(log.problems().size(), 2u) << "one for the picture, one for the missing frame";
        EXPECT_NE(log.problems()[0].find("huge.png"), std::string::npos) << log.problems()[0];
        EXPECT_NE(log.problems()[0].find(c.named), std::string::npos) << log.problems()[0];
        // A valid sheet must still load after the refusal.
        ASSERT_TRUE(FrameCache::shared().addSheet("sheet.plist"));
        EXPECT_TRUE(near(draw().atPoint(100, 100), Black));
        // Makes the next round read the rewritten huge.png instead of reusing this round's result.
        TextureCache::shared().clear();
    }
}

// The resource pipeline ships lossless WebP under the .png names the plists and the code use.
TEST_F(FrameCacheTest, ASheetHeldAsWebpUnderItsPngNameGivesThePainterPixelsExactly) {
    // Replaces the PNG from SetUp before anything has loaded it, so the format has to be
    // recognised from the content and not from the name.
    ASSERT_TRUE(writeWebp(resource("sheet.png"), 64, 64, sheetPixel));
    ASSERT_TRUE(FrameCache::shared().addSheet("sheet.plist"));
    Sprite* sprite = spriteAt("turned.png", {100, 100});
    ASSERT_NE(sprite->texture(), nullptr);
    // Compared exactly, not with near(), because lossless storage must give back each painted
    // value.
    EXPECT_EQ(sprite->texture()->pixels(), paint(64, 64, sheetPixel));
    Picture shown = draw();
    for (const Probe& probe : std::vector<Probe>{{{95, 103}, Red},
                                                 {{105, 103}, Green},
                                                 {{95, 97}, Blue},
                                                 {{105, 97}, White},
                                                 {{100, 107}, Black}}) {
        EXPECT_TRUE(near(shown.atPoint(probe.at.x, probe.at.y), probe.expected))
            << probe.at.x << "," << probe.at.y;
    }
}

TEST_F(FrameCacheTest, RemoveUnusedDropsOnlyTexturesNothingElseHolds) {
    ASSERT_TRUE(writePng(resource("loose.png"), 4, 4, [](int, int) { return Red; }));
    ASSERT_TRUE(FrameCache::shared().addSheet("sheet.plist"));
    Texture* loose = TextureCache::shared().get("loose.png");
    // A second request returns the same object rather than loading the file again.
    EXPECT_EQ(TextureCache::shared().get("loose.png"), loose);
    Sprite* user = Sprite::fromImage("loose.png");
    scene_->addChild(user);
    // References still waiting in the pool would count as holders and keep textures alive, so they
    // are released before the counts are taken.
    AutoreleasePool::shared().drain();

    TextureCache::shared().removeUnused();
    EXPECT_EQ(TextureCache::shared().size(), 2u); // one held by a sprite, one by the sheet's frames
    // The scene held the sprite, so it must not be touched after this line. With it goes the last
    // user of loose.png, and only the sheet's texture remains.
    user->removeFromParent();
    TextureCache::shared().removeUnused();
    EXPECT_EQ(TextureCache::shared().size(), 1u);
    FrameCache::shared().removeSheet("sheet.plist");
    TextureCache::shared().removeUnused();
    EXPECT_EQ(TextureCache::shared().size(), 0u);
}

} // namespace
