#include "MoreVersionText.h"

#include "MoreVersionLimits.h"

#include <cstring>
#include <string>

bool MoreVersionText::appendTo(std::vector<MoreVersionEntry>& list, const char* text) {
    if (!text || std::strcmp(text, "") == 0 || std::strcmp(text, "null") == 0) {
        return false;
    }
    // Walks the text once, field pair by field pair; a lone trailing name becomes an entry with an
    // empty url (a lone empty field is dropped), and the walk always ends at the end of the text.
    std::string working = std::string(text) + "|";
    std::size_t position = 0;
    MoreVersionLimits limits;
    while (position < working.size()) {
        std::size_t nameEnd = working.find('|', position);
        std::string name = working.substr(position, nameEnd - position);
        std::size_t next = nameEnd + 1;
        if (next >= working.size()) {
            if (!name.empty()) {
                limits.add(list, {name, ""});
            }
            break;
        }
        std::size_t urlEnd = working.find('|', next);
        limits.add(list, {name, working.substr(next, urlEnd - next)});
        position = urlEnd + 1;
    }
    limits.report();
    return true;
}
