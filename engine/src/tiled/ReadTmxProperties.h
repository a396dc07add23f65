#pragma once

#include "engine/tiled/TmxMap.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace engine {

// Adds the <properties> of `owner` to `properties`; a name already there keeps its value. A multi-line
// string property keeps its value as the element's text.
void readTmxProperties(const tinyxml2::XMLElement* owner, TmxProperties& properties, std::string& problem);

} // namespace engine
