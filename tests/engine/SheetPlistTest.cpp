/*
 * Feeds the sheet reader small plist documents built from strings, then compares the layout it
 * returns and the problems it logs. The helpers nest: field makes one key and value, entry wraps
 * fields as a named frame, and plist wraps entries and metadata as a document. Two levels of
 * failure are kept apart: damage inside one frame drops that frame, damage to the document gives
 * an empty optional, and either way one line is logged. The last tests go through loadSheetPlist
 * with files on disk, from a scratch directory and from the resource and seed folders.
 */
#include "engine/render/SheetPlist.h"

#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
using platformtest::PlatformLogRecorder;
using platformtest::PlatformScratchDir;

namespace {

const std::string kSheetName = "test_sheet.plist";
// The 64 by 64 size is the bound that the frame rectangles are held to, so a change here shifts
// which entries count as damaged below.
const std::string kMetadata = "<key>format</key><integer>2</integer>"
                              "<key>textureFileName</key><string>test_sheet.png</string>"
                              "<key>size</key><string>{64,64}</string>";

// Frames are written ahead of the metadata, so the format number comes later in the text than the
// entries it describes. Passing "" for the metadata leaves an empty dict in place, not a missing
// one.
std::string plist(const std::string& frames, const std::string& metadata = kMetadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

std::string entry(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// A value that starts with '<' goes in as an element of its own, and anything else is wrapped as a
// string. That lets a test put a wrong type under a key, as "<integer>5</integer>" for a frame.
// The value must not be empty, since front() needs a first character.
std::string field(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key>" + (value.front() == '<' ? value : "<string>" + value + "</string>");
}

std::string format2(const std::string& rect, const std::string& rotated = "<false/>") {
    return field("frame", rect) + field("offset", "{0,0}") + field("rotated", rotated) +
           field("sourceSize", "{10,10}");
}

// No size is given here, unlike in kMetadata, so these sheets state no texture bounds.
std::string formatMetadata(const std::string& format) {
    return "<key>format</key><integer>" + format +
           "</integer><key>textureFileName</key><string>t.png</string>";
}

void expectSameFrame(const SheetFrame& actual, const SheetFrame& expected) {
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.rect, expected.rect);
    EXPECT_EQ(actual.rotated, expected.rotated);
    EXPECT_EQ(actual.offset, expected.offset);
    EXPECT_EQ(actual.sourceSize, expected.sourceSize);
}

} // namespace

// All the cases spell the same frame in different keys, so one expected value serves them all
// apart from the rotated flag. Extra keys such as sourceColorRect and spriteSize, and spaces
// inside the braces, must pass without a logged problem. With the format left out, the textureRect
// family of keys is still understood.
TEST(SheetPlist, ReadsEachFrameFormat) {
    struct Case {
        const char* label;
        std::string metadata;
        std::string body;
        bool rotated;
    };
    const Case cases[] = {
        {"format 0", formatMetadata("0"),
         field("x", "<integer>4</integer>") + field("y", "<integer>8</integer>") +
             field("width", "<integer>30</integer>") + field("height", "<real>20</real>") +
             field("offsetX", "<real>1.5</real>") + field("offsetY", "<integer>-2</integer>") +
             field("originalWidth", "<integer>34</integer>") +
             field("originalHeight", "<integer>26</integer>"),
         false},
        {"format 1", formatMetadata("1"),
         field("frame", "{{4,8},{30,20}}") + field("offset", "{1.5,-2}") + field("sourceSize", "{34,26}"),
         false},
        {"format 2", formatMetadata("2"),
         field("frame", "{ {4, 8}, {30, 20} }") + field("offset", "{1.5,-2}") + field("rotated", "<true/>") +
             field("sourceColorRect", "{{2,3},{30,20}}") + field("sourceSize", "{34,26}"),
         true},
        {"format 3", formatMetadata("3"),
         field("textureRect", "{{4,8},{30,20}}") + field("spriteOffset", "{1.5,-2}") +
             field("textureRotated", "<true/>") + field("spriteSourceSize", "{34,26}") +
             field("spriteSize", "{30,20}"),
         true},
        {"format 3, format left out", "<key>textureFileName</key><string>t.png</string>",
         field("textureRect", "{{4,8},{30,20}}") + field("spriteOffset", "{1.5,-2}") +
             field("spriteSourceSize", "{34,26}"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new recorder for each case keeps one format's problems from being counted against the
        // next.
        PlatformLogRecorder log;
        std::optional<SheetLayout> sheet =
            parseSheetPlist(plist(entry("hero.png", c.body), c.metadata), kSheetName);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->frames.size(), 1u);
        // A rotated frame keeps its width and height as written: 30 by 20 is expected whether the
        // flag is set or not.
        expectSameFrame(sheet->frames[0], {"hero.png", Rect(4, 8, 30, 20), c.rotated, {1.5f, -2}, {34, 26}});
        EXPECT_EQ(sheet->textureFile, "t.png");
        EXPECT_TRUE(log.problems().empty());
    }
}

// Only the frame rectangle is given. The reader fills in no rotation, a zero offset and a source
// size equal to the rectangle's own, here 3 by 4.
TEST(SheetPlist, LeftOutFieldsTakeTheFramesOwnSize) {
    std::optional<SheetLayout> sheet =
        parseSheetPlist(plist(entry("a.png", field("frame", "{{1,2},{3,4}}"))), "s");
    ASSERT_TRUE(sheet);
    expectSameFrame(sheet->frames.at(0), {"a.png", Rect(1, 2, 3, 4), false, {0, 0}, {3, 4}});
}

TEST(SheetPlist, NamesTheTextureAndKeepsFramesInFileOrder) {
    struct Case {
        std::string metadata;
        std::string texture;
    };
    // The real name wins over the plain one unless it is empty. With neither, parsing succeeds and
    // leaves the texture name empty, as only loadSheetPlist has a path to derive one from. None of
    // these cases states a format, yet the "frame" keys must still be read.
    const Case cases[] = {
        {"<key>textureFileName</key><string>plain.png</string>", "plain.png"},
        {"<key>realTextureFileName</key><string>real.png</string>"
         "<key>textureFileName</key><string>plain.png</string>",
         "real.png"},
        {"<key>realTextureFileName</key><string></string><key>textureFileName</key><string>plain.png</"
         "string>",
         "plain.png"},
        {"", ""},
    };
    // The names are out of alphabetical order on purpose: a reader that sorted them would put
    // a.png first and fail.
    const std::string frames =
        entry("b.png", format2("{{0,0},{8,8}}")) + entry("a.png", format2("{{8,0},{8,8}}"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metadata);
        std::optional<SheetLayout> sheet = parseSheetPlist(plist(frames, c.metadata), kSheetName);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->textureFile, c.texture);
        ASSERT_EQ(sheet->frames.size(), 2u);
        EXPECT_EQ(sheet->frames[0].name, "b.png");
        EXPECT_EQ(sheet->frames[1].name, "a.png");
        ASSERT_NE(sheet->find("a.png"), nullptr);
        EXPECT_EQ(sheet->find("a.png")->rect, Rect(8, 0, 8, 8));
        EXPECT_EQ(sheet->find("c.png"), nullptr);
    }
}

TEST(SheetPlist, SkipsOnlyTheDamagedFrameAndSaysWhich) {
    // The groups are a missing or malformed rectangle, a wrong type, negative or non-finite or
    // huge numbers, a rectangle past the texture edge (60 + 10 = 70, over 64), bad optional
    // fields, and an entry that is no dict. In the last one the key has no value at all, so the
    // next thing the reader meets is the key of last.png, which it must not swallow as the missing
    // value.
    const std::string badEntries[] = {
        entry("bad.png", field("offset", "{0,0}")),
        entry("bad.png", format2("{{1,2},{3}}")),
        entry("bad.png", format2("{{1,2},{3,4}} and more")),
        entry("bad.png", format2("<integer>5</integer>")),
        entry("bad.png", format2("{{0,0},{-3,4}}")),
        entry("bad.png", format2("{{-1,0},{3,4}}")),
        entry("bad.png", format2("{{0,0},{nan,4}}")),
        entry("bad.png", format2("{{0,0},{inf,4}}")),
        entry("bad.png", format2("{{0,0},{1e9,4}}")),
        entry("bad.png", format2("{{0,0},{1e999,4}}")),
        entry("bad.png", format2("{{60,0},{10,10}}")),
        // Upright it would fit; turned, it is 20 wide and runs off the 64-pixel texture.
        entry("bad.png", format2("{{50,0},{10,20}}", "<true/>")),
        entry("bad.png", format2("{{0,0},{3,4}}", "<string>yes</string>")),
        entry("bad.png", field("frame", "{{0,0},{3,4}}") + field("offset", "{1}")),
        entry("bad.png", field("frame", "{{0,0},{3,4}}") + field("offset", "{1e9,0}")),
        entry("bad.png", field("frame", "{{0,0},{3,4}}") + field("sourceSize", "{-5,5}")),
        "<key>bad.png</key><string>{{0,0},{3,4}}</string>",
        "<key>bad.png</key>",
    };
    // The damaged entry sits between two good ones, which shows both that earlier frames are kept
    // and that reading picks up again at the right place.
    const std::string first = entry("first.png", format2("{{0,0},{8,8}}"));
    const std::string last = entry("last.png", format2("{{8,8},{8,8}}"));
    for (const std::string& bad : badEntries) {
        SCOPED_TRACE(bad);
        PlatformLogRecorder log;
        std::optional<SheetLayout> sheet = parseSheetPlist(plist(first + bad + last), kSheetName);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->frames.size(), 2u);
        EXPECT_EQ(sheet->frames[0].name, "first.png");
        EXPECT_EQ(sheet->frames[1].name, "last.png");
        // The count must be exactly one, so a single line has to name both the frame and the
        // sheet.
        ASSERT_EQ(log.problems().size(), 1u);
        EXPECT_NE(log.problems()[0].find("bad.png"), std::string::npos) << log.problems()[0];
        EXPECT_NE(log.problems()[0].find(kSheetName), std::string::npos) << log.problems()[0];
    }
}

TEST(SheetPlist, DuplicateNameKeepsTheFirstAndSaysSoOnce) {
    // The name twin.png comes three times, at x 0, 8 and 24. The first stays, the other two are
    // dropped, and those two drops share one logged line.
    const std::string frames =
        entry("twin.png", format2("{{0,0},{8,8}}")) + entry("twin.png", format2("{{8,0},{8,8}}")) +
        entry("other.png", format2("{{16,0},{8,8}}")) + entry("twin.png", format2("{{24,0},{8,8}}"));
    PlatformLogRecorder log;
    std::optional<SheetLayout> sheet = parseSheetPlist(plist(frames), kSheetName);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->frames.size(), 2u);
    EXPECT_EQ(sheet->find("twin.png")->rect, Rect(0, 0, 8, 8));
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("twin.png"), std::string::npos);
}

TEST(SheetPlist, BrokenDocumentGivesNothingAndOneLineNamingIt) {
    const std::string good = entry("a.png", format2("{{0,0},{8,8}}"));
    // The second text is given its length of 9 because a plain C string would end at the leading
    // zero byte and repeat the empty case. Formats 4 and -1 lie outside the accepted 0 to 3, and
    // 2.5 and "two" are not integers. The last text is a good sheet followed by a second root
    // element.
    const std::string broken[] = {
        "",
        std::string("\0<plist/>", 9),
        "not xml at all",
        "<plist><dict><key>frames</key><dict>",
        "<html><dict><key>frames</key><dict></dict></dict></html>",
        "<plist><array/></plist>",
        "<plist><dict><key>metadata</key><dict/></dict></plist>",
        "<plist><dict><key>frames</key><array/></dict></plist>",
        "<plist><dict><key>frames</key></dict></plist>",
        plist(good, "<key>format</key><integer>4</integer>"),
        plist(good, "<key>format</key><integer>-1</integer>"),
        plist(good, "<key>format</key><real>2.5</real>"),
        plist(good, "<key>format</key><string>two</string>"),
        "<plist><dict><key>frames</key><dict/><key>metadata</key><string>x</string></dict></plist>",
        plist(good) + "<plist/>",
    };
    for (const std::string& xml : broken) {
        SCOPED_TRACE(xml);
        PlatformLogRecorder log;
        EXPECT_FALSE(parseSheetPlist(xml, kSheetName));
        ASSERT_EQ(log.problems().size(), 1u);
        EXPECT_NE(log.problems()[0].find(kSheetName), std::string::npos) << log.problems()[0];
    }
}

TEST(SheetPlist, EveryCutShortCopyOfAGoodSheetIsRefused) {
    const std::string xml =
        plist(entry("a.png", format2("{{0,0},{8,8}}", "<true/>")) + entry("b.png", format2("{{8,0},{8,8}}")));
    // The whole text must parse first, or the refusals below would prove nothing about the cut.
    ASSERT_TRUE(parseSheetPlist(xml, kSheetName));
    PlatformLogRecorder log;
    for (std::size_t length = 0; length < xml.size(); ++length) {
        // One recorder serves the whole loop, so it is emptied each time to count the lines of
        // this length alone.
        log.clear();
        // The view is not ended by a zero byte: the rest of the good sheet still lies right behind
        // it in memory. A reader that ran past the given length would find a complete document and
        // wrongly accept it.
        ASSERT_FALSE(parseSheetPlist(std::string_view(xml).substr(0, length), kSheetName)) << length;
        ASSERT_EQ(log.problems().size(), 1u) << length;
    }
}

TEST(SheetPlist, LoadsAFileAndTakesItsNameForAMissingTexture) {
    PlatformScratchDir dir;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded. The empty metadata names no texture, which makes the loader turn
    // ui.plist into ui.png.
    std::ofstream(dir.file("ui.plist")) << plist(entry("a.png", format2("{{0,0},{8,8}}")), "");
    std::optional<SheetLayout> sheet = loadSheetPlist(dir.file("ui.plist"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->textureFile, "ui.png");
    EXPECT_EQ(sheet->frames.size(), 1u);
}

TEST(SheetPlist, UnreadableFileGivesNothingAndOneLineNamingIt) {
    PlatformScratchDir dir;
    std::filesystem::create_directory(dir.file("folder.plist"));
    // One path does not exist, and the other exists but is a folder, so a check for existence
    // alone would not be enough.
    for (const std::string& path : {dir.file("missing.plist"), dir.file("folder.plist")}) {
        PlatformLogRecorder log;
        EXPECT_FALSE(loadSheetPlist(path));
        ASSERT_EQ(log.problems().size(), 1u);
        EXPECT_NE(log.problems()[0].find(path), std::string::npos) << log.problems()[0];
    }
}

// The sheets the build produces are read by this same code, so each must load whole and cleanly.
TEST(SheetPlist, EveryBuiltSheetLoadsCleanly) {
    std::error_code error;
    int sheets = 0;
    // With the error code passed in, a missing directory gives an end iterator instead of an
    // exception. The loop then runs no times and the test is skipped below.
    for (const auto& file : std::filesystem::recursive_directory_iterator(WOBBLIX_RESOURCE_DIR, error)) {
        if (file.path().extension() != ".plist") {
            continue;
        }
        SCOPED_TRACE(file.path().string());
        PlatformLogRecorder log;
        std::optional<SheetLayout> sheet = loadSheetPlist(file.path().string());
        ASSERT_TRUE(sheet);
        EXPECT_FALSE(sheet->frames.empty());
        EXPECT_TRUE(log.problems().empty());
        // The texture name is taken relative to the folder of the sheet itself, not to the
        // resource root.
        EXPECT_TRUE(std::filesystem::exists(file.path().parent_path() / sheet->textureFile))
            << sheet->textureFile;
        ++sheets;
    }
    // Skipping shows in the results that no sheet was looked at, where a plain pass would hide it.
    if (sheets == 0) {
        GTEST_SKIP() << "no sheets built in " << WOBBLIX_RESOURCE_DIR;
    }
}

// The fuzzer starts from these, so they must be sheets the reader takes whole.
TEST(SheetPlist, FuzzSeedsAreGoodSheets) {
    int seeds = 0;
    // There is no error code here, so a missing seed folder throws and fails the test. Entries are
    // not filtered by extension either: whatever is put in this folder has to load as a sheet.
    for (const auto& file : std::filesystem::directory_iterator(WOBBLIX_SOURCE_DIR "/fuzz/seeds/plist")) {
        SCOPED_TRACE(file.path().string());
        PlatformLogRecorder log;
        std::optional<SheetLayout> sheet = loadSheetPlist(file.path().string());
        ASSERT_TRUE(sheet);
        EXPECT_FALSE(sheet->frames.empty());
        EXPECT_TRUE(log.problems().empty());
        ++seeds;
    }
    // Without a lower bound, an empty folder would pass unnoticed.
    EXPECT_GE(seeds, 3);
}
