#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// What a map holds that the reader passes over or cannot reach, gathered while it reads so that the map
// gives one line saying all of it (and a refused map only its refusal).
class TmxReadReport {
public:
    // Something read and not kept, counted: "image layer", "rotation", ...
    void drop(const std::string& what);
    // Something said as it is: a tileset in another file, a template that could not be read.
    void note(std::string remark);
    // Empty when the map was read whole.
    std::string line() const;

private:
    std::vector<std::pair<std::string, int>> dropped_;
    std::vector<std::string> notes_;
};

} // namespace engine
