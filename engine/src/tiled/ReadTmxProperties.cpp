/*
 * Copies the named entries of an element's <properties> list into a map, walking them in document
 * order, so of two entries with the same name the first one stays.
 */
#include "tiled/ReadTmxProperties.h"

#include "tiled/TmxAttributes.h"

#include <tinyxml2.h>

namespace engine {

void readTmxProperties(const tinyxml2::XMLElement* owner, TmxProperties& properties, std::string& problem) {
    const tinyxml2::XMLElement* list = owner->FirstChildElement("properties");
    for (const tinyxml2::XMLElement* property = list != nullptr ? list->FirstChildElement("property")
                                                                : nullptr;
         property; property = property->NextSiblingElement("property")) {
        TmxAttributes attributes(property, problem);
        const char* text = property->GetText();
        // The value attribute wins even when it is empty; the element's text is used when that
        // attribute is absent.
        std::string value = attributes.has("value") || text == nullptr ? attributes.text("value") : text;
        if (attributes.has("name")) {
            properties.emplace(attributes.text("name"), std::move(value));
        }
    }
}

} // namespace engine
