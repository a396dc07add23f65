/*
 * Lays one element's values over those already held. Reading a template first and the object
 * second leaves the template's value wherever the object gives none.
 */
#include "tiled/TmxObjectLook.h"

#include "tiled/ReadTmxProperties.h"
#include "tiled/TmxAttributes.h"

#include <tinyxml2.h>

namespace engine {

namespace {

const char* const kOutlines[] = {"ellipse", "polygon", "polyline", "text"};

std::string outlineOf(const tinyxml2::XMLElement* element) {
    for (const char* outline : kOutlines) {
        if (element->FirstChildElement(outline) != nullptr) {
            return outline;
        }
    }
    return "";
}

} // namespace

void TmxObjectLook::readOver(const tinyxml2::XMLElement* element, std::string& problem) {
    TmxAttributes attributes(element, problem);
    if (attributes.has("name")) {
        name = attributes.text("name");
    }
    // Newer editors write the type as "class".
    if (attributes.has("type") || attributes.has("class")) {
        type = attributes.has("type") ? attributes.text("type") : attributes.text("class");
    }
    width = attributes.real("width", width);
    height = attributes.real("height", height);
    if (attributes.has("rotation")) {
        // A rotation of 0 given here clears the one a template set.
        rotated = attributes.real("rotation", 0) != 0;
    }
    std::string own = outlineOf(element);
    // An outline of its own replaces the shape, and a <point> clears it; with neither, the earlier
    // shape stays.
    shape = own.empty() && element->FirstChildElement("point") == nullptr ? shape : own;
    // Collected apart, because readTmxProperties keeps values already present, whereas here the
    // element's own must replace them.
    TmxProperties ownProperties;
    readTmxProperties(element, ownProperties, problem);
    for (auto& [key, value] : ownProperties) {
        properties.insert_or_assign(key, std::move(value));
    }
}

} // namespace engine
