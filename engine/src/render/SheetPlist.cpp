/*
 * Turns a sprite sheet's XML property list into a SheetLayout of named frames and a texture file
 * name. loadSheetPlist reads the file and passes its bytes to parseSheetPlist, where a SheetReader
 * finds the dictionaries, then reads the metadata, then the frames, which depend on the format and
 * texture size found before them. FrameFields reads one frame's values by key, and BraceText takes
 * the brace strings apart. Trouble with the document or its format loses the whole sheet with an
 * error, while a bad frame is skipped with a warning.
 */
#include "engine/render/SheetPlist.h"

#include "base/ParseXmlDocument.h"
#include "base/ReadWholeFile.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <tinyxml2.h>
#include <unordered_set>

namespace engine {

namespace {

using tinyxml2::XMLElement;

constexpr float kMaxPixels = kMaxSheetPixels;
constexpr std::size_t kMaxFileBytes = 64u << 20;

// Null counts as no match, so the result of a failed lookup can be passed straight in.
bool isNamed(const XMLElement* element, std::string_view name) {
    return element != nullptr && name == element->Name();
}

// GetText gives null for an element such as <string/>, which reads as empty text here. The view
// points into the document, and the element must not be null.
std::string_view textOf(const XMLElement* element) {
    const char* text = element->GetText();
    return text != nullptr ? text : "";
}

std::string_view trimmed(std::string_view text) {
    const char* spaces = " \t\r\n";
    std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) {
        return {};
    }
    // A character other than a space is known to exist by now, so find_last_not_of can't fail.
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// Finite numbers only: NaN and infinities never describe a frame.
std::optional<float> parseNumber(std::string_view text) {
    text = trimmed(text);
    float value = 0;
    auto [end, failure] = NumberText::read(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12" and " 12 " pass, "12px" and "" don't.
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The "{x,y}" and "{{x,y},{w,h}}" strings of the layout.
class BraceText {
public:
    // Keeps a view and no copy, so the text must outlive this object.
    explicit BraceText(std::string_view text) : rest_(text) {}

    std::optional<Point> point() {
        std::optional<float> x, y;
        // The steps run left to right and stop at the first that fails, leaving rest_ wherever
        // that happened. "{3, 4}" is eaten as brace, 3, comma, 4, brace.
        if (take('{') && (x = number()) && take(',') && (y = number()) && take('}')) {
            return Point(*x, *y);
        }
        return std::nullopt;
    }

    std::optional<Rect> rect() {
        std::optional<Point> origin, size;
        if (take('{') && (origin = point()) && take(',') && (size = point()) && take('}')) {
            return Rect(origin->x, origin->y, size->x, size->y);
        }
        return std::nullopt;
    }

    bool finished() { return trimmed(rest_).empty(); }

private:
    bool take(char wanted) {
        // With nothing but spaces left the search returns npos, and substr would throw for it; the
        // min turns that into an empty rest.
        rest_ = rest_.substr(std::min(rest_.size(), rest_.find_first_not_of(" \t\r\n")));
        if (rest_.empty() || rest_.front() != wanted) {
            return false;
        }
        rest_.remove_prefix(1);
        return true;
    }

    std::optional<float> number() {
        // Takes everything up to the next comma or brace and leaves that sign for take. From
        // "12,30}" it reads 12 and leaves ",30}".
        std::size_t end = std::min(rest_.size(), rest_.find_first_of(",{}"));
        std::optional<float> value = parseNumber(rest_.substr(0, end));
        rest_.remove_prefix(end);
        return value;
    }

    std::string_view rest_;
};

// The value element that follows <key>name</key> in a plist <dict>.
const XMLElement* dictValue(const XMLElement* dict, std::string_view key) {
    for (const XMLElement* entry = dict->FirstChildElement("key"); entry;
         entry = entry->NextSiblingElement("key")) {
        if (textOf(entry) == key) {
            const XMLElement* value = entry->NextSiblingElement();
            // A key directly followed by another key has no value. Without this test the next
            // key's element would pass for one.
            return isNamed(value, "key") ? nullptr : value;
        }
    }
    return nullptr;
}

std::optional<float> numberOf(const XMLElement* value) {
    // A number written as a <string> is accepted too. A null value matches none of the names and
    // gives nullopt.
    if (isNamed(value, "integer") || isNamed(value, "real") || isNamed(value, "string")) {
        return parseNumber(textOf(value));
    }
    return std::nullopt;
}

std::optional<std::string> stringOf(const XMLElement* value) {
    if (!isNamed(value, "string")) {
        return std::nullopt;
    }
    return std::string(textOf(value));
}

// A <string> holding exactly one brace form, read by `read`.
template <typename Shape>
std::optional<Shape> braced(const XMLElement* value, std::optional<Shape> (BraceText::*read)()) {
    // This string owns the characters that BraceText only views, so it has to live until the end
    // of the function.
    std::optional<std::string> text = stringOf(value);
    if (!text) {
        return std::nullopt;
    }
    BraceText braces(*text);
    std::optional<Shape> shape = (braces.*read)();
    // Anything but spaces after the closing brace spoils the value: "{1,2}3" is refused although
    // the point itself could be read.
    return braces.finished() ? shape : std::nullopt;
}

// Reads the fields of one frame dictionary; the first unreadable field sets the problem.
class FrameFields {
public:
    explicit FrameFields(const XMLElement* dict) : dict_(dict) {}

    bool has(const char* key) const { return dictValue(dict_, key) != nullptr; }
    const std::string& problem() const { return problem_; }

    Rect rect(const char* key) {
        const XMLElement* value = dictValue(dict_, key);
        std::optional<Rect> rect = braced(value, &BraceText::rect);
        // Unlike the other shapes a rectangle is required, so its absence is a problem as well.
        return rect ? *rect : failed<Rect>(key, value ? "is not a rectangle {{x,y},{w,h}}" : "is missing");
    }

    Point point(const char* key) {
        const XMLElement* value = dictValue(dict_, key);
        // An absent point is no problem and gives the default one; only a malformed one is
        // reported.
        if (value == nullptr) {
            return {};
        }
        std::optional<Point> point = braced(value, &BraceText::point);
        return point ? *point : failed<Point>(key, "is not a pair {x,y}");
    }

    // The fallback covers an absent key only. A malformed size goes through point, which sets the
    // problem, and the frame is dropped.
    Size size(const char* key, Size fallback) {
        if (!has(key)) {
            return fallback;
        }
        Point pair = point(key);
        return {pair.x, pair.y};
    }

    // Without a fallback the key is required. With one, a value that is present but unreadable
    // still counts as a problem.
    float number(const char* key, std::optional<float> fallback = std::nullopt) {
        const XMLElement* value = dictValue(dict_, key);
        if (value == nullptr && fallback) {
            return *fallback;
        }
        std::optional<float> number = numberOf(value);
        return number ? *number : failed<float>(key, value ? "is not a number" : "is missing");
    }

    bool flag(const char* key) {
        const XMLElement* value = dictValue(dict_, key);
        if (value == nullptr || isNamed(value, "false")) {
            return false;
        }
        return isNamed(value, "true") || failed<bool>(key, "is neither <true/> nor <false/>");
    }

private:
    // Keeps the first problem and returns an empty value so that the reader can run on to its end.
    // The values mean nothing until problem() has been found empty.
    template <typename T> T failed(const char* key, const char* why) {
        if (problem_.empty()) {
            problem_ = std::string("\"") + key + "\" " + why;
        }
        return T{};
    }

    const XMLElement* dict_;
    std::string problem_;
};

SheetFrame readFormat0(FrameFields& fields) {
    SheetFrame frame;
    frame.rect =
        Rect(fields.number("x"), fields.number("y"), fields.number("width"), fields.number("height"));
    frame.offset = Point(fields.number("offsetX", 0.0f), fields.number("offsetY", 0.0f));
    // The rectangle must be read before this, since its size stands in for an absent original
    // size.
    frame.sourceSize = Size(fields.number("originalWidth", frame.rect.size.width),
                            fields.number("originalHeight", frame.rect.size.height));
    return frame;
}

// Formats 1 and 2 differ only in format 1 having no rotation flag.
SheetFrame readFormat2(FrameFields& fields) {
    SheetFrame frame;
    frame.rect = fields.rect("frame");
    frame.rotated = fields.flag("rotated");
    frame.offset = fields.point("offset");
    frame.sourceSize = fields.size("sourceSize", frame.rect.size);
    return frame;
}

SheetFrame readFormat3(FrameFields& fields) {
    SheetFrame frame;
    frame.rect = fields.rect("textureRect");
    frame.rotated = fields.flag("textureRotated");
    frame.offset = fields.point("spriteOffset");
    frame.sourceSize = fields.size("spriteSourceSize", frame.rect.size);
    return frame;
}

// A file without a format still says which layout each frame uses through its keys.
int guessFormat(const FrameFields& fields) {
    if (fields.has("textureRect")) {
        return 3;
    }
    // Both format 1 and format 2 use "frame". A dictionary with neither key is read as format 0,
    // which then reports its missing numbers.
    return fields.has("frame") ? 2 : 0;
}

// Returns what is wrong with the frame, or null when nothing is. The values are finite here
// because parseNumber refuses all others.
const char* absurdity(const SheetFrame& frame, const std::optional<Size>& texture) {
    const Rect& rect = frame.rect;
    if (rect.minX() < 0 || rect.minY() < 0 || rect.size.width < 0 || rect.size.height < 0) {
        return "has a negative rectangle";
    }
    if (rect.maxX() > kMaxPixels || rect.maxY() > kMaxPixels) {
        return "reaches past any texture size";
    }
    const Size& source = frame.sourceSize;
    if (source.width < 0 || source.height < 0 || source.width > kMaxPixels || source.height > kMaxPixels) {
        return "has an absurd source size";
    }
    if (std::abs(frame.offset.x) > kMaxPixels || std::abs(frame.offset.y) > kMaxPixels) {
        return "has an absurd offset";
    }
    // A rotated frame lies on its side in the texture, so its height runs across. One of 30 by 80
    // at x = 100 reaches x = 180 and is refused in a texture 150 wide, though 100 + 30 would fit.
    float across = frame.rotated ? rect.size.height : rect.size.width;
    float down = frame.rotated ? rect.size.width : rect.size.height;
    if (texture && (rect.minX() + across > texture->width || rect.minY() + down > texture->height)) {
        return "lies outside the texture";
    }
    return nullptr;
}

// Good for one read: the layout is moved out at the end, and the sets and pointers are not reset.
// frames_ and metadata_ point into document_ and are valid only while it holds the parsed text.
class SheetReader {
public:
    explicit SheetReader(const std::string& name) : name_(name) {}

    std::optional<SheetLayout> read(std::string_view xml) {
        // readMetadata relies on the pointer that readDocument sets, so the order matters.
        // Whichever fails first leaves its reason in problem_.
        if (!readDocument(xml) || !readMetadata()) {
            Log::error("sprite sheet " + name_ + ": " + problem_);
            return std::nullopt;
        }
        readFrames();
        // A member is not moved by a plain return, so without std::move all the frames would be
        // copied.
        return std::move(layout_);
    }

private:
    bool readDocument(std::string_view xml) {
        if (!parseXmlDocument(document_, xml, problem_)) {
            return false;
        }
        const XMLElement* plist = document_.RootElement();
        const XMLElement* top = isNamed(plist, "plist") ? plist->FirstChildElement("dict") : nullptr;
        if (top == nullptr) {
            return fail("not a property list with a top dictionary");
        }
        frames_ = dictValue(top, "frames");
        metadata_ = dictValue(top, "metadata");
        // A missing entry and one of another type both fail here, as isNamed takes null.
        return isNamed(frames_, "dict") || fail("has no \"frames\" dictionary");
    }

    bool readMetadata() {
        // Metadata is optional. Without it each frame's format is guessed, the texture name stays
        // empty and no frame is checked against a texture size.
        if (metadata_ == nullptr) {
            return true;
        }
        if (!isNamed(metadata_, "dict")) {
            return fail("\"metadata\" is not a dictionary");
        }
        layout_.textureFile = stringOf(dictValue(metadata_, "realTextureFileName")).value_or("");
        // An empty name counts like a missing one and lets the second key have its turn.
        if (layout_.textureFile.empty()) {
            layout_.textureFile = stringOf(dictValue(metadata_, "textureFileName")).value_or("");
        }
        if (!readFormat()) {
            return false;
        }
        readTextureSize();
        return true;
    }

    bool readFormat() {
        const XMLElement* value = dictValue(metadata_, "format");
        // Leaves format_ unset, which makes readFrame guess for each frame separately.
        if (value == nullptr) {
            return true;
        }
        std::optional<float> format = numberOf(value);
        // Whole numbers from 0 to 3 pass, so "2" and "2.0" do but 2.5 doesn't. The cast below is
        // therefore exact.
        if (!format || *format < 0 || *format > 3 || *format != std::floor(*format)) {
            return fail("unsupported frame format \"" + std::string(textOf(value).substr(0, 16)) + "\"");
        }
        format_ = static_cast<int>(*format);
        return true;
    }

    // Only a sound size is used to check frames against; an odd one is reported and ignored.
    void readTextureSize() {
        const XMLElement* value = dictValue(metadata_, "size");
        if (value == nullptr) {
            return;
        }
        std::optional<Point> size = braced(value, &BraceText::point);
        if (size && size->x > 0 && size->y > 0 && size->x <= kMaxPixels && size->y <= kMaxPixels) {
            textureSize_ = Size(size->x, size->y);
        } else {
            warn("texture size unreadable, frames not checked against it");
        }
    }

    void readFrames() {
        for (const XMLElement* entry = frames_->FirstChildElement(); entry;) {
            if (!isNamed(entry, "key")) {
                warn(std::string("stray <") + entry->Name() + "> among the frames skipped");
                entry = entry->NextSiblingElement();
                continue;
            }
            const XMLElement* value = entry->NextSiblingElement();
            // In <key>a</key><key>b</key><dict/> the name a has no value. Treating it as null gets
            // a reported and leaves b to be read with its dictionary.
            value = isNamed(value, "key") ? nullptr : value;
            addFrame(std::string(textOf(entry)), value);
            // Steps past the value if there was one, otherwise only past the key.
            entry = (value != nullptr ? value : entry)->NextSiblingElement();
        }
    }

    void addFrame(std::string name, const XMLElement* value) {
        if (name.empty()) {
            warn("a frame without a name skipped");
        } else if (!seen_.insert(name).second) {
            // A name that comes up five times is warned about once.
            if (reportedTwice_.insert(name).second) {
                warn("frame \"" + name + "\" appears more than once; the first is kept");
            }
        } else if (!isNamed(value, "dict")) {
            warn("frame \"" + name + "\" skipped: not a dictionary");
        } else if (std::optional<SheetFrame> frame = readFrame(name, value)) {
            layout_.frames.push_back(std::move(*frame));
        }
    }

    std::optional<SheetFrame> readFrame(const std::string& name, const XMLElement* dict) {
        FrameFields fields(dict);
        int format = format_.value_or(guessFormat(fields));
        // Formats 1 and 2 both end up in readFormat2.
        SheetFrame frame = format == 0   ? readFormat0(fields)
                           : format == 3 ? readFormat3(fields)
                                         : readFormat2(fields);
        frame.name = name;
        // Limits are checked only when every field was read, as a failed field holds an empty
        // value that says nothing about the frame.
        const char* absurd = fields.problem().empty() ? absurdity(frame, textureSize_) : nullptr;
        if (!fields.problem().empty() || absurd != nullptr) {
            warn("frame \"" + name + "\" skipped: " + (absurd != nullptr ? absurd : fields.problem()));
            return std::nullopt;
        }
        return frame;
    }

    // Returns false so that a reading step can record its reason and give up in one statement.
    bool fail(std::string why) {
        problem_ = std::move(why);
        return false;
    }

    void warn(const std::string& what) { Log::warning("sprite sheet " + name_ + ": " + what); }

    // A reference, so the caller's string must outlive the reader; parseSheetPlist's own argument
    // does.
    const std::string& name_;
    tinyxml2::XMLDocument document_;
    const XMLElement* frames_ = nullptr;
    const XMLElement* metadata_ = nullptr;
    std::optional<int> format_;
    std::optional<Size> textureSize_;
    std::unordered_set<std::string> seen_;
    std::unordered_set<std::string> reportedTwice_;
    SheetLayout layout_;
    std::string problem_;
};

} // namespace

const SheetFrame* SheetLayout::find(std::string_view name) const {
    // Searches from the front, so the cost grows with the number of frames. The pointer leads into
    // frames and holds only while they stay in place.
    for (const SheetFrame& frame : frames) {
        if (frame.name == name) {
            return &frame;
        }
    }
    return nullptr;
}

std::optional<SheetLayout> parseSheetPlist(std::string_view xml, const std::string& nameForLog) {
    return SheetReader(nameForLog).read(xml);
}

std::optional<SheetLayout> loadSheetPlist(const std::string& path) {
    std::string problem;
    std::optional<std::string> bytes = readWholeFile(path, kMaxFileBytes, problem);
    if (!bytes) {
        Log::error("sprite sheet " + path + ": " + problem);
        return std::nullopt;
    }
    std::optional<SheetLayout> layout = parseSheetPlist(*bytes, path);
    if (layout && layout->textureFile.empty()) {
        // A sheet that names no texture gets its own name with another ending: "maps/ui.plist"
        // gives "ui.png", without the folder.
        layout->textureFile = std::filesystem::path(path).replace_extension(".png").filename().string();
    }
    return layout;
}

} // namespace engine
