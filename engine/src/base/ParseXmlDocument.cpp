/*
 * Parses with tinyxml2, then walks the top-level nodes, counting elements and refusing text, so
 * success means exactly one root. Comments and declarations beside it pass.
 */
#include "base/ParseXmlDocument.h"

namespace engine {

bool parseXmlDocument(tinyxml2::XMLDocument& document, std::string_view xml, std::string& problem) {
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        problem = std::string("not a readable XML document (") + document.ErrorStr() + ")";
        return false;
    }
    int roots = 0;
    for (const tinyxml2::XMLNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        roots += node->ToElement() != nullptr ? 1 : 0;
        // The walk stops at the second root, so roots never goes past 2; document keeps its parsed
        // nodes even though the result is false.
        if (node->ToText() != nullptr || roots > 1) {
            problem = roots > 1 ? "more than one root element" : "text outside the root element";
            return false;
        }
    }
    if (roots == 0) {
        problem = "no root element";
        return false;
    }
    return true;
}

} // namespace engine
