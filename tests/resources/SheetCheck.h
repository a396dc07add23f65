#pragma once

#include "AtlasReader.h"
#include "PngInfo.h"

#include <optional>
#include <string>
#include <vector>

// What must hold for a built sheet to load right: a texture of the size the frame list says, every frame
// inside it, and no frame name used twice (a loader keeps only one of them).
class SheetCheck {
public:
    static std::vector<std::string> problemsOf(const AtlasSheet& sheet,
                                               const std::optional<PixelSize>& texture);

private:
    static void checkFrames(const AtlasSheet& sheet, const PixelSize& texture,
                            std::vector<std::string>& problems);
};
