#pragma once

#include "MaxRectsPacker.h"

#include <string>
#include <vector>

namespace tools {

struct PlacedFrame {
    std::string name;
    PackRect rect;
};

// The XML property list that tells the engine where each frame sits in the sheet's texture
// (format 2: frame rectangle, offset, rotation flag, source rectangle and size).
class AtlasPlist {
public:
    static std::string format(const std::vector<PlacedFrame>& frames, const std::string& textureFile,
                              int width, int height);

private:
    static std::string escaped(const std::string& text);
    static void appendFrame(std::string& out, const PlacedFrame& frame);
};

} // namespace tools
