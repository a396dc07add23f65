#pragma once

#include "AtlasPlist.h"

#include <cairo.h>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// A contact sheet for people: every frame on a checkerboard (so transparency shows), outlined at its
// frame bounds, with its name and size under it. Large frames are shown scaled down.
class SheetPreview {
public:
    static bool write(cairo_surface_t* sheet, const std::vector<PlacedFrame>& frames,
                      const std::filesystem::path& target, std::string& error);

private:
    struct Cell {
        const PlacedFrame* frame;
        double scale;
        std::string label;
        double x, y, width, height;
    };

    static std::vector<Cell> arrange(cairo_t* measure, const std::vector<PlacedFrame>& frames,
                                     double& totalHeight);
    static void drawCell(cairo_t* cr, cairo_surface_t* sheet, const Cell& cell);
    static void drawCheckerboard(cairo_t* cr, double x, double y, double width, double height);
};

} // namespace tools
