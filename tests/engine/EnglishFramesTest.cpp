/*
 * Checks that the current language decides which picture a frame or image name shows: the Chinese
 * one, or that of an English twin with ".en" in its file name. The fixture writes both sheets in
 * flat colours; a test then sets the language, loads the sheet, draws a sprite and reads the
 * colour at its centre. Language and frame cache are shared state, so the order of setting,
 * loading and drawing is part of what is tested. Where a twin is missing or damaged the Chinese
 * picture must appear, and PlatformLogRecorder counts the problems logged.
 */
#include "PlatformLogRecorder.h"
#include "RenderFixtures.h"
#include "engine/base/Language.h"
#include "engine/render/FrameCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;
using platformtest::PlatformLogRecorder;

namespace {

// The Chinese sheet draws its two frames red ("sign.png") and blue ("tree.png"); the English twin holds only
// the sign, drawn green. A frame drawn from the wrong sheet shows the wrong colour.
const std::vector<PlistFrame> ChineseFrames = {
    {"sign.png", "{{0,0},{20,10}}", "{0,0}", false, "{20,10}"},
    {"tree.png", "{{0,10},{20,10}}", "{0,0}", false, "{20,10}"},
};
// The rectangle covers a whole 20 × 10 picture, so the same list also serves other.png further
// down.
const std::vector<PlistFrame> EnglishFrames = {
    {"sign.png", "{{0,0},{20,10}}", "{0,0}", false, "{20,10}"},
};

class EnglishFramesTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Rows 0 to 9 are red and rows 10 to 19 blue, matching the rectangles of sign.png (from y
        // 0) and tree.png (from y 10).
        ASSERT_TRUE(writePng(resource("level.png"), 20, 20, [](int, int y) { return y < 10 ? Red : Blue; }));
        writeText(resource("level.plist"), sheetPlist(ChineseFrames, "level.png"));
        ASSERT_TRUE(writePng(resource("level.en.png"), 20, 10, [](int, int) { return Green; }));
        writeText(resource("level.en.plist"), sheetPlist(EnglishFrames, "level.en.png"));
        startDrawing();
    }

    // The language is global and tests here end in English, so it is put back or the next test
    // would start in the wrong one.
    void TearDown() override {
        Language::set(Language::Code::Chinese);
        RenderFixture::TearDown();
    }

    // Draws one frame alone and returns the colour at its middle. The sprite is made anew on each
    // call, so the frame is looked up under the language set at that moment.
    Color4 shown(const std::string& frame) {
        scene_->removeAllChildren();
        Sprite* sprite = Sprite::fromFrame(frame);
        sprite->setPosition({100, 100});
        scene_->addChild(sprite);
        Director::get()->drawScene();
        return Picture(*renderer_).atPoint(100, 100);
    }
};

TEST_F(EnglishFramesTest, EachLanguageSeesItsOwnLetteringAndSharesThePicturesWithoutWords) {
    // Loaded once, before the language changes: each switch must take effect without adding the
    // sheet again.
    ASSERT_TRUE(FrameCache::shared().addSheet("level.plist"));
    struct Case {
        Language::Code language;
        const char* frame;
        Color4 expected;
    };
    const Case cases[] = {
        {Language::Code::Chinese, "sign.png", Red},
        {Language::Code::Chinese, "tree.png", Blue},
        {Language::Code::English, "sign.png", Green},
        // No twin: the Chinese picture serves English too.
        {Language::Code::English, "tree.png", Blue},
        // Back to Chinese after English was read: the twin does not stick.
        {Language::Code::Chinese, "sign.png", Red},
    };
    for (const Case& c : cases) {
        Language::set(c.language);
        EXPECT_TRUE(near(shown(c.frame), c.expected))
            << c.frame << " in " << Language::tag(c.language) << ": saw " << describe(shown(c.frame));
    }
}

TEST_F(EnglishFramesTest, TheTwinLeavesWithItsSheetAndComesBackWithIt) {
    Language::set(Language::Code::English);
    ASSERT_TRUE(FrameCache::shared().addSheet("level.plist"));
    EXPECT_TRUE(near(shown("sign.png"), Green));
    FrameCache::shared().removeSheet("level.plist");
    {
        PlatformLogRecorder log;
        EXPECT_EQ(FrameCache::shared().frame("sign.png"), nullptr);
    }
    // If removal had left the twin marked as read, or lost it for good, this second load would
    // show red instead of green.
    ASSERT_TRUE(FrameCache::shared().addSheet("level.plist"));
    EXPECT_TRUE(near(shown("sign.png"), Green));
}

TEST_F(EnglishFramesTest, ANameAnotherSheetTookOverKeepsThatSheetsPicture) {
    Language::set(Language::Code::English);
    ASSERT_TRUE(FrameCache::shared().addSheet("level.plist"));
    ASSERT_TRUE(writePng(resource("other.png"), 20, 10, [](int, int) { return White; }));
    // This sheet also calls its frame sign.png but has no twin of its own. The name now belongs to
    // it, so the twin of level.plist must not replace the white picture with green.
    writeText(resource("other.plist"), sheetPlist(EnglishFrames, "other.png"));
    ASSERT_TRUE(FrameCache::shared().addSheet("other.plist"));
    EXPECT_TRUE(near(shown("sign.png"), White));
}

TEST_F(EnglishFramesTest, ABrokenTwinIsReportedOnceAndTheChineseFramesServe) {
    struct Case {
        const char* why;
        std::string plist;
        const char* named;
    };
    // The twin fails at three stages: the plist does not parse, its texture is absent, or it lists
    // a frame that level.plist does not have.
    const Case cases[] = {
        {"garbage", "<plist><dict><key>frames", "level.en.plist"},
        {"texture missing", sheetPlist(EnglishFrames, "gone.en.png"), "gone.en.png"},
        {"a frame the sheet lacks",
         sheetPlist({{"lamp.png", "{{0,0},{20,10}}", "{0,0}", false, "{20,10}"}}, "level.en.png"),
         "lamp.png"},
    };
    Language::set(Language::Code::English);
    for (const Case& c : cases) {
        // Without the clear, the sheet and the outcome of the previous twin would still be cached
        // and the rewritten plist would go unread.
        FrameCache::shared().clear();
        writeText(resource("level.en.plist"), c.plist);
        ASSERT_TRUE(FrameCache::shared().addSheet("level.plist")) << c.why;
        // Recording starts after addSheet, so the one expected line has to come from the draws
        // below.
        PlatformLogRecorder log;
        EXPECT_TRUE(near(shown("sign.png"), Red)) << c.why;
        // The repeat is deliberate: a second draw must show the same picture without logging
        // again.
        EXPECT_TRUE(near(shown("sign.png"), Red)) << c.why;
        ASSERT_EQ(log.problems().size(), 1u) << c.why;
        EXPECT_NE(log.problems()[0].find(c.named), std::string::npos) << log.problems()[0];
    }
}

TEST_F(EnglishFramesTest, ASheetWithoutATwinIsReadQuietly) {
    // Only the plist goes; level.en.png stays, and a picture without its plist must not count as a
    // twin.
    std::filesystem::remove(resource("level.en.plist"));
    Language::set(Language::Code::English);
    PlatformLogRecorder log;
    ASSERT_TRUE(FrameCache::shared().addSheet("level.plist"));
    EXPECT_TRUE(near(shown("sign.png"), Red));
    EXPECT_TRUE(log.problems().empty());
}

TEST_F(EnglishFramesTest, TheSheetsBatchTakesTheTwinsSprites) {
    Language::set(Language::Code::English);
    ASSERT_TRUE(FrameCache::shared().addSheet("level.plist"));
    // The batch is made for level.png, while the English sign lives in level.en.png. It must
    // accept that second texture as belonging to the same sheet, yet still refuse an unrelated
    // one.
    SpriteBatch* batch = SpriteBatch::create("level.png");
    scene_->addChild(batch);
    PlatformLogRecorder log;
    Sprite* sign = Sprite::fromFrame("sign.png");
    sign->setPosition({100, 100});
    batch->addChild(sign);
    ASSERT_TRUE(writePng(resource("stranger.png"), 20, 10, [](int, int) { return White; }));
    Sprite* other = Sprite::fromImage("stranger.png");
    batch->addChild(other);
    // Only the sign got in; the single problem line belongs to the refused stranger.
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(log.problems().size(), 1u);
    Director::get()->drawScene();
    EXPECT_TRUE(near(Picture(*renderer_).atPoint(100, 100), Green));
}

TEST_F(EnglishFramesTest, ASingleImageHasItsEnglishTwinBesideIt) {
    ASSERT_TRUE(writePng(resource("title.png"), 20, 10, [](int, int) { return Red; }));
    ASSERT_TRUE(writePng(resource("title.en.png"), 20, 10, [](int, int) { return Green; }));
    ASSERT_TRUE(writePng(resource("plain.png"), 20, 10, [](int, int) { return Blue; }));
    writeText(resource("broken.png"), "not a picture");
    ASSERT_TRUE(writePng(resource("broken.png"), 20, 10, [](int, int) { return White; }));
    // Only the twin is damaged: broken.png itself is a valid white picture, which the last case
    // expects to see.
    writeText(resource("broken.en.png"), "not a picture");
    struct Case {
        Language::Code language;
        const char* file;
        Color4 expected;
        std::size_t problems;
    };
    const Case cases[] = {
        {Language::Code::Chinese, "title.png", Red, 0},
        {Language::Code::English, "title.png", Green, 0},
        {Language::Code::English, "plain.png", Blue, 0},
        // A damaged twin: one line, and the Chinese picture.
        {Language::Code::English, "broken.png", White, 1},
    };
    for (const Case& c : cases) {
        Language::set(c.language);
        scene_->removeAllChildren();
        // A new recorder for each case, so the count starts from zero.
        PlatformLogRecorder log;
        Sprite* sprite = Sprite::fromImage(c.file);
        sprite->setPosition({100, 100});
        scene_->addChild(sprite);
        Director::get()->drawScene();
        EXPECT_TRUE(near(Picture(*renderer_).atPoint(100, 100), c.expected)) << c.file;
        EXPECT_EQ(log.problems().size(), c.problems) << c.file;
        // The name the game asked for stays the sprite's, whichever file was drawn.
        EXPECT_EQ(sprite->frameName(), c.file);
    }
}

} // namespace
