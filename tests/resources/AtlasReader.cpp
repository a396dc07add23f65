/*
 * Turns a sheet's property list into a plain record of its texture, size and frames. A property
 * list keeps each key and its value as neighbouring elements, so lookups find the key and step to
 * the next sibling. Missing elements travel as null or empty text until one check reports them,
 * and any error discards the whole sheet.
 */
#include "AtlasReader.h"

#include <cstdio>
#include <tinyxml2.h>

namespace {

using tinyxml2::XMLElement;

// Accepts a null dict and returns null for it, so lookups can be chained without checks. The first
// matching key wins.
const XMLElement* valueOf(const XMLElement* dict, const char* key) {
    for (const XMLElement* k = dict ? dict->FirstChildElement("key") : nullptr; k;
         k = k->NextSiblingElement("key")) {
        if (k->GetText() && std::string(k->GetText()) == key) {
            return k->NextSiblingElement();
        }
    }
    return nullptr;
}

std::string textOf(const XMLElement* element) {
    return element && element->GetText() ? element->GetText() : "";
}

// Reads text such as "{{2,4},{30,40}}" as x 2, y 4, width 30, height 40. Fewer than four numbers,
// or empty text from a missing entry, gives false.
bool readFrame(const std::string& name, const XMLElement* dict, AtlasFrame& frame) {
    frame.name = name;
    std::string rect = textOf(valueOf(dict, "frame"));
    return std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &frame.x, &frame.y, &frame.width, &frame.height) ==
           4;
}

} // namespace

std::optional<AtlasSheet> AtlasReader::read(const std::filesystem::path& plist, std::string& error) {
    tinyxml2::XMLDocument document;
    if (document.LoadFile(plist.c_str()) != tinyxml2::XML_SUCCESS) {
        error = plist.string() + ": " + document.ErrorStr();
        return std::nullopt;
    }
    const XMLElement* root =
        document.RootElement() ? document.RootElement()->FirstChildElement("dict") : nullptr;
    const XMLElement* frames = valueOf(root, "frames");
    const XMLElement* metadata = valueOf(root, "metadata");
    AtlasSheet sheet;
    sheet.name = plist.stem().string();
    // A missing texture name is not an error here; it is left empty.
    sheet.textureFile = textOf(valueOf(metadata, "textureFileName"));
    std::string size = textOf(valueOf(metadata, "size"));
    if (!frames || std::sscanf(size.c_str(), "{%d,%d}", &sheet.width, &sheet.height) != 2) {
        error = plist.string() + ": no frames dictionary or no metadata size";
        return std::nullopt;
    }
    // Walks the keys directly instead of using valueOf, which would return the first of two equal
    // names twice.
    for (const XMLElement* key = frames->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        AtlasFrame frame;
        if (!readFrame(textOf(key), key->NextSiblingElement("dict"), frame)) {
            error = plist.string() + ": frame \"" + textOf(key) + "\" has no readable rectangle";
            return std::nullopt;
        }
        sheet.frames.push_back(frame);
    }
    return sheet;
}
