#pragma once

#include "engine/tiled/TmxMap.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace engine {

// What an object of a map or template is, apart from where it stands, and what of it the reader drops.
struct TmxObjectLook {
    std::string name;
    std::string type;
    float width = 0;
    float height = 0;
    TmxProperties properties;
    // "ellipse", "polygon", "polyline" or "text": an outline kept only as its box. Empty for a box or a
    // point.
    std::string shape;
    bool rotated = false;

    // Lays the element's own attributes, properties and shape over these (a template's), as Tiled does
    // for an object made from a template.
    void readOver(const tinyxml2::XMLElement* element, std::string& problem);
};

} // namespace engine
