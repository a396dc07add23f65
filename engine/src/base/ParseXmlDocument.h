#pragma once

#include <string>
#include <string_view>
#include <tinyxml2.h>

namespace engine {

// Parses `xml` into `document`, refusing what tinyxml2 lets through but a well-formed document never holds
// (a second root element, text outside the root). On failure `problem` says why, for the caller's log line.
bool parseXmlDocument(tinyxml2::XMLDocument& document, std::string_view xml, std::string& problem);

} // namespace engine
