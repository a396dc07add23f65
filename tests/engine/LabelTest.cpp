/*
 * Checks how Label turns a string, a font name and a size into a texture, mostly by looking at the
 * texture's alpha channel rather than at a drawn scene. Whether a font has a glyph is judged by
 * comparing the ink of two different characters: a font that lacks both draws the same box twice.
 * Around this the tests cover the order in which font names are resolved, reuse of an opened face,
 * measuring, wrapping, alignment and tinting. Font lookup goes through the Director's resource
 * paths, which some tests point at another folder before creating their labels.
 */
#include "engine/render/Label.h"

#include "PlatformLogRecorder.h"
#include "RenderFixtures.h"
#include "engine/scene/NodeWriter.h"
#include "engine/scene/Scene.h"

#include <filesystem>

using namespace engine;
using namespace rendertest;
using platformtest::PlatformLogRecorder;

namespace {

// A Latin-only font: it has no Chinese glyphs, so it draws every Chinese character as the same box.
const std::string LatinOnlyFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Ink coverage of a rendered label, one byte per pixel.
std::vector<std::uint8_t> inkOf(Label* label) {
    // Takes every fourth byte from index 3, the alpha of each pixel. A label without a texture
    // gives an empty list, so a check that two inks differ also fails when neither label was
    // drawn.
    std::vector<std::uint8_t> ink;
    if (Texture* texture = label->texture()) {
        for (std::size_t i = 3; i < texture->pixels().size(); i += 4) {
            ink.push_back(texture->pixels()[i]);
        }
    }
    return ink;
}

int inkedPixels(Label* label) {
    int count = 0;
    for (std::uint8_t alpha : inkOf(label)) {
        // Adds 1 for each pixel more than half covered, which leaves out the faint edges of
        // smoothed glyphs.
        count += alpha > 128;
    }
    return count;
}

// The bounding box of the ink, in texture pixels (y down).
struct InkBox {
    // The box starts inside out, so the first inked pixel sets all four sides. With no ink, right
    // and bottom stay at -1.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

InkBox inkBox(Label* label) {
    InkBox box;
    Texture* texture = label->texture();
    // A null texture ends the loop at once and returns the empty box.
    for (int y = 0; texture && y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            // Four bytes per pixel, alpha last: in a texture 200 wide, pixel (5, 2) has its alpha
            // at (2 * 200 + 5) * 4 + 3 = 1623.
            if (texture->pixels()[(static_cast<std::size_t>(y) * texture->width() + x) * 4 + 3] > 128) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

class LabelTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // mapFont opens a file in this folder, and an output stream does not create missing
        // folders.
        std::filesystem::create_directory(resource("fonts"));
    }

    // Appends one line of name, path and face index separated by tabs, so several calls build up
    // one map. It has to run before the first label that uses the name.
    void mapFont(const std::string& name, const std::string& path, int face = 0) {
        std::ofstream(resource("fonts/fontmap.txt"), std::ios::app)
            << name << '\t' << path << '\t' << face << '\n';
    }
};

TEST_F(LabelTest, ChineseTextIsDrawnWithChineseGlyphs) {
    Label* ni = Label::create("你", "fzktjt.ttf", 32);
    Label* hao = Label::create("好", "fzktjt.ttf", 32);
    // Guards the comparison below: both characters must have left real ink.
    EXPECT_GT(inkedPixels(ni), 40);
    EXPECT_GT(inkedPixels(hao), 40);
    // A font without the glyphs would draw the same box for both characters.
    EXPECT_NE(inkOf(ni), inkOf(hao));
    Label* both = Label::create("你好", "fzktjt.ttf", 32);
    EXPECT_NEAR(both->getContentSize().width, 64, 2); // full-width characters, one em each
}

// The counterpart of the test above: it shows that comparing ink does detect a font without
// Chinese glyphs, since both characters come out as the same box.
TEST_F(LabelTest, ALatinOnlyFontWouldFailTheChineseCheck) {
    if (!std::filesystem::exists(LatinOnlyFont)) {
        GTEST_SKIP() << LatinOnlyFont << " is not installed";
    }
    mapFont("LatinOnly", LatinOnlyFont);
    Label* ni = Label::create("你", "LatinOnly", 32);
    Label* hao = Label::create("好", "LatinOnly", 32);
    EXPECT_EQ(inkOf(ni), inkOf(hao));
}

TEST_F(LabelTest, TheBuiltFontMapGivesTheGameFontsChineseAndLatinGlyphs) {
    std::string builtMap = std::string(WOBBLIX_RESOURCE_DIR) + "/fonts/fontmap.txt";
    if (!std::filesystem::exists(builtMap)) {
        GTEST_SKIP() << "no built font map at " << builtMap;
    }
    // From here on names resolve in the built resource folder instead of the fixture's temporary
    // one, so this tests the real font map.
    Director::get()->services().resources = ResourcePaths(WOBBLIX_RESOURCE_DIR);
    EXPECT_NE(inkOf(Label::create("你", "fzktjt.ttf", 24)), inkOf(Label::create("好", "fzktjt.ttf", 24)));
    for (const char* latin : {"Arial", "MarkerFelt-Thin"}) {
        EXPECT_GT(inkedPixels(Label::create("Wobblix", latin, 24)), 40) << latin;
    }
}

TEST_F(LabelTest, FontMapComesFirstThenTheFontsFolderThenFontconfig) {
    if (!std::filesystem::exists(LatinOnlyFont)) {
        GTEST_SKIP() << LatinOnlyFont << " is not installed";
    }
    // Without a mapping, an unknown name gets a font that covers Chinese.
    Label* unknown = Label::create("你", "NoSuchFace.ttf", 32);
    // Different ink for the two characters means the substitute font has real Chinese glyphs.
    EXPECT_NE(inkOf(unknown), inkOf(Label::create("好", "NoSuchFace.ttf", 32)));
    // A file of that name in the fonts folder wins over fontconfig (fresh folder: names resolve per folder).
    Director::get()->services().resources = ResourcePaths(resource("second"));
    std::filesystem::create_directories(resource("second/fonts"));
    std::filesystem::copy_file(LatinOnlyFont, resource("second/fonts/NoSuchFace.ttf"));
    // Here equal ink is the success: two identical boxes prove that the Latin-only copy in the
    // folder was used and not the substitute from before.
    EXPECT_EQ(inkOf(Label::create("你", "NoSuchFace.ttf", 32)),
              inkOf(Label::create("好", "NoSuchFace.ttf", 32)));
    // And the font map wins over the folder.
    Director::get()->services().resources = ResourcePaths(resource("third"));
    std::filesystem::create_directories(resource("third/fonts"));
    // The Latin-only font sits under the mapped name on purpose. If the folder won, both
    // characters would be boxes; different ink below shows that the map was asked first.
    std::filesystem::copy_file(LatinOnlyFont, resource("third/fonts/Mapped.ttf"));
    std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (std::filesystem::exists(cjk)) {
        // The last field picks one face out of the collection file by its index.
        std::ofstream(resource("third/fonts/fontmap.txt")) << "Mapped.ttf\t" << cjk << "\t2\n";
        EXPECT_NE(inkOf(Label::create("你", "Mapped.ttf", 32)), inkOf(Label::create("好", "Mapped.ttf", 32)));
    }
}

// A face is opened from its file once: a size asked for later is made from the open face, so a file
// gone (or slow to read) after the first label changes nothing.
TEST_F(LabelTest, LaterSizesOfAFaceNeedNotReadItsFileAgain) {
    if (!std::filesystem::exists(LatinOnlyFont)) {
        GTEST_SKIP() << LatinOnlyFont << " is not installed";
    }
    Director::get()->services().resources = engine::ResourcePaths(resource("once"));
    std::filesystem::create_directories(resource("once/fonts"));
    std::filesystem::copy_file(LatinOnlyFont, resource("once/fonts/Once.ttf"));
    Label* first = Label::create("Wobblix", "Once.ttf", 20);
    // The file is gone before the larger sizes are asked for, so a label that went back to the
    // disk would find no such font there.
    std::filesystem::remove(resource("once/fonts/Once.ttf"));
    Label* bigger = Label::create("Wobblix", "Once.ttf", 40);
    Label* biggest = Label::create("Wobblix", "Once.ttf", 80);
    ASSERT_NE(bigger->texture(), nullptr);
    EXPECT_GT(bigger->getContentSize().height, first->getContentSize().height);
    EXPECT_GT(biggest->getContentSize().height, bigger->getContentSize().height);
    // The growing heights alone could come from measuring; more ink shows that the glyphs
    // themselves were made larger.
    EXPECT_GT(inkedPixels(biggest), inkedPixels(bigger));
}

TEST_F(LabelTest, ASizeAskedForAgainDrawsAsItDidTheFirstTime) {
    for (const char* font : {"Arial", "fzktjt.ttf"}) {
        Label* before = Label::create("Wobblix 你好", font, 24);
        // Another size of the same font comes in between. If it left its size behind in the shared
        // face, the third label would differ from the first.
        Label::create("Wobblix 你好", font, 57);
        Label* after = Label::create("Wobblix 你好", font, 24);
        EXPECT_EQ(after->getContentSize(), before->getContentSize()) << font;
        EXPECT_EQ(inkOf(after), inkOf(before)) << font;
    }
}

TEST_F(LabelTest, ContentSizeIsTheTextsOwnSizeWithoutABox) {
    Label* one = Label::create("Hello", "Arial", 20);
    Label* two = Label::create("Hello\nHello", "Arial", 20);
    Label* wide = Label::create("Hi\nHello there", "Arial", 20);
    EXPECT_GT(one->getContentSize().width, 30);
    EXPECT_GT(one->getContentSize().height, 15);
    // The widest line sets the width, so repeating the same line must not change it.
    EXPECT_EQ(two->getContentSize().width, one->getContentSize().width);
    EXPECT_GT(two->getContentSize().height, 1.8f * one->getContentSize().height);
    EXPECT_GT(wide->getContentSize().width, one->getContentSize().width);
    EXPECT_EQ(wide->lines(), (std::vector<std::string>{"Hi", "Hello there"}));
    EXPECT_EQ(one->getAnchorPoint(), Point(0.5f, 0.5f));

    Size before = one->getContentSize();
    // Changing the text measures the label again; an empty text takes both size and texture away.
    one->setString("Hello, Hello");
    EXPECT_GT(one->getContentSize().width, before.width);
    one->setString("");
    EXPECT_EQ(one->getContentSize(), Size(0, 0));
    EXPECT_EQ(one->texture(), nullptr);
}

TEST_F(LabelTest, BoxWrapsTextAndNeverStartsALineWithClosingPunctuation) {
    // Full-width characters are 20 points at size 20: five fit on a line of 105 points.
    Label* label = Label::create("一二三四五，六七八九十。", "fzktjt.ttf", 20, Size(105, 200), HAlign::Left,
                                 VAlign::Top);
    EXPECT_EQ(label->getContentSize(), Size(105, 200));
    ASSERT_GE(label->lines().size(), 2u);
    // Five characters take 100 of the 105 points, but the comma would then open the second line.
    // So the fifth character moves down with it and the first line keeps four.
    EXPECT_EQ(label->lines()[0], "一二三四");
    for (const std::string& line : label->lines()) {
        // rfind with position 0 only looks at the very start, so the result is 0 exactly when the
        // line begins with that mark.
        EXPECT_NE(line.rfind("，", 0), 0u) << line;
        EXPECT_NE(line.rfind("。", 0), 0u) << line;
    }
    Label* words =
        Label::create("tiny words wrap whole", "Arial", 20, Size(80, 200), HAlign::Left, VAlign::Top);
    for (const std::string& line : words->lines()) {
        // Latin text may break only between words: one or two whole words are accepted, a piece of
        // a word is not.
        EXPECT_TRUE(line == "tiny" || line == "words" || line == "wrap" || line == "whole" ||
                    line == "tiny words" || line == "wrap whole")
            << line;
    }
    // Both characters would fit side by side in 200 points, so only the line break in the text can
    // separate them.
    Label* forced = Label::create("上\n下", "fzktjt.ttf", 20, Size(200, 100), HAlign::Left, VAlign::Top);
    EXPECT_EQ(forced->lines(), (std::vector<std::string>{"上", "下"}));
    // With a box, an empty text keeps the box's size but has no texture.
    Label* empty = Label::create("", "Arial", 20, Size(50, 40), HAlign::Left, VAlign::Top);
    EXPECT_EQ(empty->getContentSize(), Size(50, 40));
    EXPECT_EQ(empty->texture(), nullptr);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideItsBox) {
    struct Case {
        HAlign h;
        VAlign v;
        bool nearLeft, nearRight, nearTop, nearBottom;
    };
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, true, false, true, false},
        {HAlign::Right, VAlign::Bottom, false, true, false, true},
        {HAlign::Center, VAlign::Center, false, false, false, false},
    };
    for (const Case& c : cases) {
        Label* label = Label::create("X", "Arial", 20, Size(200, 100), c.h, c.v);
        ASSERT_NE(label->texture(), nullptr);
        // The texture is as wide as the box, so ink positions can be read as positions inside the
        // box.
        EXPECT_EQ(label->texture()->width(), 200);
        InkBox ink = inkBox(label);
        // Each comparison works both ways: ink near an edge where the case expects none fails as
        // well.
        EXPECT_EQ(ink.left < 20, c.nearLeft) << ink.left;
        EXPECT_EQ(ink.right > 180, c.nearRight) << ink.right;
        EXPECT_EQ(ink.top < 25, c.nearTop) << ink.top;
        EXPECT_EQ(ink.bottom > 75, c.nearBottom) << ink.bottom;
        // Only the centred case gets here. The vertical tolerance is wider because a capital
        // letter does not sit in the exact middle of its line.
        if (!c.nearLeft && !c.nearRight) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 4);
            EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 50, 8);
        }
    }
}

TEST_F(LabelTest, ColourAndOpacityTintTheDrawnText) {
    auto renderer = SdlRenderer::createOffscreen(SurfaceWidth, SurfaceHeight);
    Director::get()->setRenderer(renderer.get());
    Scene* scene = Scene::create();
    Director::get()->startWith(scene);
    // A solid block fills its area, so there are fully covered pixels whose colour depends on tint
    // and opacity alone.
    Label* label = Label::create("█", "Arial", 40);
    label->setPosition(100, 100);
    label->setColor({255, 0, 0});
    label->setOpacity(128);
    scene->addChild(label);
    Director::get()->drawScene();
    Picture picture(*renderer);
    Color4 strongest = Black;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            Color4 c = picture.atPixel(x, y);
            // Keeps the pixel with the most red, so smoothed edges do not matter. Full red at
            // opacity 128 over black gives 255 * 128 / 255 = 128.
            strongest = c.r > strongest.r ? c : strongest;
        }
    }
    EXPECT_TRUE(near(strongest, {128, 0, 0, 255})) << describe(strongest);
    EXPECT_TRUE(near(picture.atPoint(100, 100), {128, 0, 0, 255})) << describe(picture.atPoint(100, 100));
}

TEST_F(LabelTest, UnopenableFontGivesAnEmptyLabelSizedByItsBox) {
    writeText(resource("fonts/broken.ttf"), "not a font");
    PlatformLogRecorder log;
    Label* boxed = Label::create("你好", "broken.ttf", 20, Size(120, 40), HAlign::Center, VAlign::Center);
    // Both labels fail on the same font, yet one line is expected: the font is reported once, not
    // once per label.
    Label* loose = Label::create("你好", "broken.ttf", 20);
    EXPECT_EQ(boxed->getContentSize(), Size(120, 40));
    EXPECT_EQ(loose->getContentSize(), Size(0, 0));
    EXPECT_EQ(boxed->texture(), nullptr);
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("broken.ttf"), std::string::npos);
}

TEST_F(LabelTest, AbsurdSizesAndBrokenTextDoNotCrash) {
    // Only survival is asked for here: a negative and an enormous size must still return a label.
    EXPECT_NE(Label::create("abc", "Arial", -5), nullptr);
    EXPECT_NE(Label::create("abc", "Arial", 1e30f), nullptr);
    Label* broken =
        Label::create(std::string("ok\xff\xfe", 4), "Arial", 20, Size(50, 50), HAlign::Left, VAlign::Top);
    EXPECT_EQ(broken->getContentSize(), Size(50, 50));
}

TEST_F(LabelTest, DescribeAddsTheText) {
    NodeWriter out;
    Label::create("再来", "fzktjt.ttf", 20)->describe(out);
    // The Chinese text has to appear in the JSON as it is, not as escape sequences.
    EXPECT_NE(out.json().find("\"text\":\"再来\""), std::string::npos) << out.json();
}

} // namespace
