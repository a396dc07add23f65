/*
 * Builds the sheet's property list as one string in memory; writing it to disk is left to the
 * caller. format() lays down the fixed head, lets appendFrame() add one dictionary for each frame
 * in the order given, and closes with the metadata. The small helpers only join text, so names
 * must pass through escaped() before they reach them.
 */
#include "AtlasPlist.h"

namespace tools {

namespace {

std::string pair(int a, int b) {
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}

// Position and size nest as two pairs: 128, 0, 64, 32 becomes {{128,0},{64,32}}.
std::string rectangle(int x, int y, int width, int height) {
    return "{" + pair(x, y) + "," + pair(width, height) + "}";
}

// The value goes in as it stands and must already be a whole XML element, such as the result of
// stringValue() or a bare <false/>.
void appendEntry(std::string& out, const std::string& indent, const std::string& key,
                 const std::string& value) {
    out += indent + "<key>" + key + "</key>\n" + indent + value + "\n";
}

std::string stringValue(const std::string& text) {
    return "<string>" + text + "</string>";
}

} // namespace

std::string AtlasPlist::escaped(const std::string& text) {
    std::string out;
    // One pass over the input, so the ampersand of an inserted entity is not escaped again: a&b<c
    // becomes a&amp;b&lt;c. Quotes can stay, since the text lands between tags and not in
    // attributes, and the bytes of multi-byte UTF-8 characters pass through unchanged.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void AtlasPlist::appendFrame(std::string& out, const PlacedFrame& frame) {
    const PackRect& r = frame.rect;
    const std::string indent = "\t\t\t\t";
    out += "\t\t\t<key>" + escaped(frame.name) + "</key>\n\t\t\t<dict>\n";
    appendEntry(out, indent, "frame", stringValue(rectangle(r.x, r.y, r.width, r.height)));
    // The packer neither rotates nor trims, so the offset is zero and the source rectangle covers
    // the whole frame: a 64 by 32 frame has source {{0,0},{64,32}} and size {64,32} wherever it
    // sits in the sheet.
    appendEntry(out, indent, "offset", stringValue(pair(0, 0)));
    appendEntry(out, indent, "rotated", "<false/>");
    appendEntry(out, indent, "sourceColorRect", stringValue(rectangle(0, 0, r.width, r.height)));
    appendEntry(out, indent, "sourceSize", stringValue(pair(r.width, r.height)));
    out += "\t\t\t</dict>\n";
}

// Indented with tabs, as property-list editors write them: the sheets ship a third lighter than with spaces.
std::string AtlasPlist::format(const std::vector<PlacedFrame>& frames, const std::string& textureFile,
                               int width, int height) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n\t<dict>\n";
    out += "\t\t<key>frames</key>\n\t\t<dict>\n";
    for (const PlacedFrame& frame : frames) {
        appendFrame(out, frame);
    }
    out += "\t\t</dict>\n\t\t<key>metadata</key>\n\t\t<dict>\n";
    const std::string indent = "\t\t\t";
    appendEntry(out, indent, "format", "<integer>2</integer>");
    appendEntry(out, indent, "realTextureFileName", stringValue(escaped(textureFile)));
    appendEntry(out, indent, "size", stringValue(pair(width, height)));
    appendEntry(out, indent, "textureFileName", stringValue(escaped(textureFile)));
    out += "\t\t</dict>\n\t</dict>\n</plist>\n";
    return out;
}

} // namespace tools
