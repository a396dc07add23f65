/*
 * Reads the finished resource folder back from disk and compares its sheets, images, fonts, maps
 * and sounds with the art, recipes and game code they have to serve. The helpers list the built
 * files in a fixed order and parse the sheets, and tests call them afresh, so no test relies on
 * another having run. Expectations report a mismatch and carry on with the next file, while
 * assertions end a test where the lines after them could not work. Where a test counts what it
 * found, the count keeps it from passing on nothing.
 */
#include "AtlasReader.h"
#include "PngInfo.h"
#include "ResourceNameCheck.h"
#include "SheetCheck.h"

#include <algorithm>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tinyxml2.h>

namespace {

const std::filesystem::path resourceDir = WOBBLIX_RESOURCE_DIR;
const std::filesystem::path sourceDir = WOBBLIX_SOURCE_DIR;

// Looks only at the top level of the folder, so files in subfolders such as fonts/ are not
// returned, and the extension must match in case too. Because an error code is passed, a missing
// folder gives an empty list instead of an exception; a caller that needs files has to check that
// it got some.
std::vector<std::filesystem::path> builtFiles(const std::string& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(resourceDir, code)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps failures in the same order from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// A plist that cannot be read fails the running test and is left out, so one broken sheet does not
// keep the others from being checked. A caller therefore gets only sheets that parsed.
std::vector<AtlasSheet> builtSheets() {
    std::vector<AtlasSheet> sheets;
    for (const auto& plist : builtFiles(".plist")) {
        std::string error;
        std::optional<AtlasSheet> sheet = AtlasReader::read(plist, error);
        if (sheet) {
            sheets.push_back(std::move(*sheet));
        } else {
            ADD_FAILURE() << error;
        }
    }
    return sheets;
}

// Binary mode keeps the bytes exactly as stored, which the offset and size checks on sounds rely
// on. A file that cannot be opened gives an empty string.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The name check looks for frames in these sheets whatever class uses them. A shared sheet that
// was not built has no frames there, so each name in it would look unknown; this test names the
// cause directly.
TEST(BuiltResources, SharedSheetsAreBuilt) {
    for (const std::string& sheet : ResourceNameCheck::sharedSheets()) {
        std::string error;
        EXPECT_TRUE(AtlasReader::read(resourceDir / (sheet + ".plist"), error))
            << "shared sheet " << sheet << ": " << error;
    }
}

TEST(BuiltResources, EverySheetLoadsWithAllItsFrames) {
    const std::vector<AtlasSheet> sheets = builtSheets();
    // Nothing to check is a failure of its own: an empty folder would otherwise pass.
    ASSERT_FALSE(sheets.empty()) << "no sheet was built in " << resourceDir;
    // Taken from the file names, not from the parsed sheets, so an art folder whose plist exists
    // but cannot be read is reported as unreadable and not as unbuilt as well.
    std::set<std::string> built;
    for (const auto& plist : builtFiles(".plist")) {
        built.insert(plist.stem().string());
    }
    std::error_code code;
    for (const auto& art : std::filesystem::directory_iterator(sourceDir / "resources/art", code)) {
        if (art.is_directory()) {
            EXPECT_TRUE(built.count(art.path().filename().string()))
                << "resources/art/" << art.path().filename().string() << " was not built into a sheet";
        }
    }
    for (const AtlasSheet& sheet : sheets) {
        // The texture's size comes from its own header, not from the plist, so the two can be
        // compared. An unreadable texture is handed on as an empty size.
        for (const std::string& problem :
             SheetCheck::problemsOf(sheet, PngInfo::readSize(resourceDir / sheet.textureFile))) {
            ADD_FAILURE() << problem;
        }
    }
}

// Hit boxes come from a frame's size, so the English lettering of a frame keeps the Chinese frame's size, and
// a frame is only ever English beside the Chinese one it stands in for.
TEST(BuiltResources, EveryEnglishFrameStandsInForAChineseFrameOfItsSize) {
    std::map<std::string, AtlasSheet> byName;
    for (AtlasSheet& sheet : builtSheets()) {
        // The key is read from sheet.name before anything moves: std::move is only a cast, and the
        // contents leave the sheet in the assignment itself.
        byName[sheet.name] = std::move(sheet);
    }
    int twins = 0;
    for (const auto& [name, sheet] : byName) {
        const std::string suffix = ".en";
        // The length test comes first because the subtraction would wrap round for a name shorter
        // than the suffix. For level_scene.en the comparison starts at 14 - 3 = 11, and the sheet
        // looked up is level_scene.
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        ++twins;
        auto chinese = byName.find(name.substr(0, name.size() - suffix.size()));
        // Has to end the test, since the loop below reads through this iterator.
        ASSERT_NE(chinese, byName.end()) << name << " is the twin of no sheet";
        // Checked in one direction only: an English sheet may letter just some of the frames, and
        // a Chinese frame without a twin is no failure.
        for (const AtlasFrame& frame : sheet.frames) {
            auto same = std::find_if(chinese->second.frames.begin(), chinese->second.frames.end(),
                                     [&](const AtlasFrame& other) { return other.name == frame.name; });
            if (same == chinese->second.frames.end()) {
                ADD_FAILURE() << name << ": " << frame.name << " has no Chinese frame";
                continue;
            }
            EXPECT_EQ(std::make_pair(frame.width, frame.height), std::make_pair(same->width, same->height))
                << name << ": " << frame.name << " is not the size of the Chinese frame";
        }
    }
    EXPECT_GT(twins, 0) << "no English sheet was built";
}

TEST(BuiltResources, EveryEnglishImageStandsInForAChineseOne) {
    for (const auto& image : builtFiles(".png")) {
        std::string name = image.filename().string();
        const std::string suffix = ".en.png";
        bool english = name.size() > suffix.size() &&
                       name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        // A sheet's English texture is checked with its sheet.
        if (english && !std::filesystem::exists(std::filesystem::path(image).replace_extension(".plist"))) {
            // The seven characters of .en.png come off and .png goes back on, so title.en.png is
            // compared with title.png.
            std::filesystem::path chinese =
                resourceDir / (name.substr(0, name.size() - suffix.size()) + ".png");
            ASSERT_TRUE(std::filesystem::is_regular_file(chinese)) << name << " stands in for nothing";
            // Inside this block the name english means the picture's size and hides the flag of
            // the same name above.
            std::optional<PixelSize> english = PngInfo::readSize(image);
            std::optional<PixelSize> original = PngInfo::readSize(chinese);
            ASSERT_TRUE(english && original) << name;
            EXPECT_EQ(std::make_pair(english->width, english->height),
                      std::make_pair(original->width, original->height))
                << name;
        }
    }
}

TEST(BuiltResources, EveryResourceNameInTheGameCodeExists) {
    const auto classes = sourceDir / "Classes";
    // Without game code there are no names to check, so the test reports itself as skipped, not
    // passed.
    if (!std::filesystem::is_directory(classes)) {
        GTEST_SKIP() << "no Classes/ folder yet";
    }
    std::vector<std::string> problems;
    // Sheets that cannot be read land in the list before the unknown names, and so are reported
    // ahead of the names that may be missing because of them.
    ResourceCatalog catalog = ResourceCatalog::load(resourceDir, problems);
    auto found = ResourceNameCheck(catalog).checkTree(classes, sourceDir);
    problems.insert(problems.end(), found.begin(), found.end());
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
}

TEST(BuiltResources, TheFontMapPointsAtInstalledFonts) {
    std::ifstream map(resourceDir / "fonts/fontmap.txt");
    ASSERT_TRUE(map) << "fonts/fontmap.txt was not built";
    std::set<std::string> names;
    std::string line;
    while (std::getline(map, line)) {
        std::istringstream fields(line);
        std::string name, path, index;
        // The index takes the rest of the line. A line that stops right after its second tab fails
        // here too, because the last read finds no characters.
        ASSERT_TRUE(std::getline(fields, name, '\t') && std::getline(fields, path, '\t') &&
                    std::getline(fields, index))
            << "fontmap line \"" << line << "\" is not NAME<TAB>PATH<TAB>INDEX";
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << name << " -> " << path;
        EXPECT_EQ(index.find_first_not_of("0123456789"), std::string::npos) << name << " face " << index;
        names.insert(name);
        if (name == "en:fzktjt.ttf") {
            EXPECT_NE(path.find("Dosis-ExtraBold"), std::string::npos) << "English is set in " << path;
        }
    }
    // The whole set is compared, so a name too many fails just as a missing one does.
    EXPECT_EQ(names, (std::set<std::string>{"fzktjt.ttf", "en:fzktjt.ttf", "Arial", "MarkerFelt-Thin"}));
}

// The game's text face stands for a heavy cartoon one: a thin regular weight looks wrong beside the art.
TEST(BuiltResources, TheGameFontIsBold) {
    std::ifstream map(resourceDir / "fonts/fontmap.txt");
    std::string line;
    std::string path;
    int index = 0;
    while (std::getline(map, line)) {
        std::istringstream fields(line);
        std::string name, file, face;
        // The conditions run left to right and each consumes one field, so their order must follow
        // the file's. The name has to match in full, which keeps the en: entry out; if the name
        // appeared twice, the later line would win.
        if (std::getline(fields, name, '\t') && name == "fzktjt.ttf" && std::getline(fields, file, '\t') &&
            std::getline(fields, face)) {
            path = file;
            index = std::atoi(face.c_str());
        }
    }
    ASSERT_FALSE(path.empty()) << "fzktjt.ttf is not in the font map";
    int count = 0;
    // The index picks the face inside a font collection, where one file holds several weights. The
    // returned pattern belongs to the caller and must be destroyed.
    FcPattern* font = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), index, nullptr, &count);
    ASSERT_NE(font, nullptr) << path << " face " << index << " cannot be read";
    // Zero lies below bold on fontconfig's scale, so a face that states no weight fails the
    // comparison below as well.
    int weight = 0;
    EXPECT_EQ(FcPatternGetInteger(font, FC_WEIGHT, 0, &weight), FcResultMatch);
    FcPatternDestroy(font);
    EXPECT_GE(weight, FC_WEIGHT_BOLD) << path << " face " << index;
}

TEST(BuiltResources, MapsFindTheirTilesets) {
    for (const auto& map : builtFiles(".tmx")) {
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile(map.c_str()), tinyxml2::XML_SUCCESS)
            << map << ": " << document.ErrorStr();
        const tinyxml2::XMLElement* root = document.RootElement();
        for (auto* tileset = root->FirstChildElement("tileset"); tileset;
             tileset = tileset->NextSiblingElement("tileset")) {
            const char* external = tileset->Attribute("source");
            const auto* image = tileset->FirstChildElement("image");
            // A tileset either names an external file in its own source attribute or embeds an
            // image element that carries one; the external name wins. An image without the
            // attribute also ends as null and is caught by the assertion.
            const char* source = external ? external : image ? image->Attribute("source") : nullptr;
            ASSERT_TRUE(source) << map.filename() << ": a tileset with no image";
            // Source paths in a map are relative to the map's own folder.
            EXPECT_TRUE(std::filesystem::is_regular_file(map.parent_path() / source))
                << map.filename() << ": tileset file \"" << source << "\" was not built";
        }
    }
}

namespace {

// A sound's recipe says "music" when the game plays it as music.
bool isMusic(const std::string& sound) {
    // The recipe's name is the sound's full file name plus .recipe, so callers pass the extension
    // too, as in entireBG.mp3. A sound without a recipe yields no lines and counts as an effect.
    std::ifstream recipe(sourceDir / "resources" / "sound" / (sound + ".recipe"));
    for (std::string line; std::getline(recipe, line);) {
        if (line == "music") {
            return true;
        }
    }
    return false;
}

// The names the game code plays as music: startMusic("…") and playBackgroundMusic("…").
std::set<std::string> namesPlayedAsMusic() {
    // The name must be a string literal directly after the bracket, though a line break may stand
    // between them; a name passed in a variable is not found. Group 2 holds the name.
    static const std::regex call(R"re((startMusic|playBackgroundMusic)\(\s*"([^"]+)")re");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceDir / "Classes")) {
        std::string text = readBytes(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            names.insert((*it)[2].str());
        }
    }
    return names;
}

} // namespace

// Music ships as Opus, which would cost an effect's first play on the main thread five times what MP3 does:
// what the game plays as music, and only that, is marked music.
TEST(BuiltResources, EveryRecipeMarkedMusicIsWhatTheGamePlaysAsMusic) {
    std::set<std::string> played = namesPlayedAsMusic();
    // Two empty sets would compare equal, so finding no music call at all has to fail first.
    ASSERT_FALSE(played.empty());
    std::set<std::string> marked;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir / "resources" / "sound")) {
        // The stem drops only the last extension: pop.mp3.recipe becomes pop.mp3, the form the
        // game code uses.
        std::string sound = entry.path().stem().string();
        if (isMusic(sound)) {
            marked.insert(sound);
        }
    }
    EXPECT_EQ(marked, played);
}

TEST(BuiltResources, SoundsAreWholeFilesOfTheirType) {
    for (const auto& entry : std::filesystem::directory_iterator(resourceDir)) {
        std::string name = entry.path().filename().string();
        std::string extension = entry.path().extension().string();
        std::string bytes = readBytes(entry.path());
        if (extension == ".mp3" && isMusic(name)) {
            // Music keeps its .mp3 name but holds Ogg Opus: its head, its tags, and audio pages after them
            // up to the one that closes the stream, the file's last bytes.
            ASSERT_GT(bytes.size(), 36u) << name;
            // The first Ogg page has a 27-byte header and a one-byte segment table, so its packet,
            // which must open with OpusHead, starts at byte 28.
            EXPECT_EQ(bytes.substr(0, 4) + bytes.substr(28, 8), "OggSOpusHead") << name << " is not Ogg Opus";
            std::size_t tags = bytes.find("OpusTags");
            std::size_t lastPage = bytes.rfind("OggS");
            ASSERT_NE(tags, std::string::npos) << name;
            EXPECT_GT(lastPage, tags) << name << " has no sound after its headers";
            // The fixed part of a page header is 27 bytes; this must hold before bytes 5 and 26 of
            // it are read.
            ASSERT_LE(lastPage + 27, bytes.size()) << name;
            // Byte 5 holds the page's flags, and 0x04 marks the last page of the stream.
            EXPECT_TRUE(static_cast<unsigned char>(bytes[lastPage + 5]) & 0x04) << name << " is cut short";
            // Byte 26 counts the segments, and a table with one length byte for each follows the
            // header. A page at 1000 with segments of 255 and 10 bytes ends at 1000 + 27 + 2 + 255
            // + 10 = 1294. The loop also stops at the end of the file, in case the table itself is
            // cut off.
            std::size_t segments = static_cast<unsigned char>(bytes[lastPage + 26]);
            std::size_t pageEnd = lastPage + 27 + segments;
            for (std::size_t k = 0; k < segments && lastPage + 27 + k < bytes.size(); ++k) {
                pageEnd += static_cast<unsigned char>(bytes[lastPage + 27 + k]);
            }
            EXPECT_EQ(pageEnd, bytes.size()) << name << ": the last page does not end the file";
        } else if (extension == ".mp3") {
            // An effect is decoded whole when it first plays: MP3, five times quicker to decode than Opus.
            ASSERT_GT(bytes.size(), 4u) << name;
            // An MPEG frame opens with eleven set bits: 0xFF, then a byte whose top three bits are
            // set, such as 0xFB. A file may begin with an ID3 tag instead.
            bool mpegFrame = static_cast<unsigned char>(bytes[0]) == 0xFF &&
                             (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(bytes.substr(0, 3) == "ID3" || mpegFrame) << name << " is not MP3";
        } else if (extension == ".wav" || extension == ".WAV") {
            ASSERT_GT(bytes.size(), 44u) << name;
            EXPECT_EQ(bytes.substr(0, 4) + bytes.substr(8, 4), "RIFFWAVE") << name;
            // In the plain 44-byte WAV header the data length sits at byte 40 and the samples
            // follow it, so length plus 44 must give the file's size. A truncated file or one with
            // extra chunks fails.
            std::uint32_t dataBytes = 0;
            std::memcpy(&dataBytes, bytes.data() + 40, 4);
            EXPECT_EQ(dataBytes + 44, bytes.size()) << name << ": data size does not match the file";
        }
    }
}

} // namespace
