/*
 * Draws a page that shows the frames cut from the finished sheet, each over a checkerboard with an
 * outline and a label. write() works in two passes: arrange() measures the labels and flows the
 * cells into rows, which gives the page height, and drawCell() then paints each cell on a page of
 * that size. Both passes must use the same font, or labels would not match the widths reserved for
 * them. Cells point into the caller's frame list, which has to stay unchanged until drawing is
 * done.
 */
#include "SheetPreview.h"

#include "PngWriter.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

constexpr double pageWidth = 1600;
constexpr double margin = 16;
constexpr double largestShown = 360;
constexpr double labelSize = 14;
constexpr double labelHeight = 22;
constexpr double square = 8;

void useLabelFont(cairo_t* cr) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, labelSize);
}

// Uses the advance, not the inked width, so spaces count too.
double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

} // namespace

std::vector<SheetPreview::Cell>
SheetPreview::arrange(cairo_t* measure, const std::vector<PlacedFrame>& frames, double& totalHeight) {
    std::vector<Cell> cells;
    double x = margin;
    double y = margin;
    double rowHeight = 0;
    for (const PlacedFrame& frame : frames) {
        const PackRect& r = frame.rect;
        // Frames are shrunk to fit but not enlarged: 720 x 180 gets scale 0.5 and shows as 360 x
        // 90, while 100 x 50 stays at 1.
        double scale = std::min({1.0, largestShown / r.width, largestShown / r.height});
        std::string label =
            frame.name + "  " + std::to_string(r.width) + "\xc3\x97" + std::to_string(r.height);
        if (scale < 1.0) {
            label += "  (shown at " + std::to_string(static_cast<int>(std::lround(scale * 100))) + "%)";
        }
        // The wider of picture and label sets the cell width, so a long label cannot run into the
        // next cell.
        double width = std::max(std::ceil(r.width * scale), textWidth(measure, label));
        double height = std::ceil(r.height * scale) + labelHeight;
        // The first test keeps a cell that is too wide for the page at the start of its row;
        // wrapping it would only leave an empty row above.
        if (x > margin && x + width > pageWidth - margin) {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        cells.push_back({&frame, scale, label, x, y, width, height});
        x += width + margin;
        rowHeight = std::max(rowHeight, height);
    }
    // The last row was not closed by a wrap, so its height is added here. Without frames the
    // result is just two margins, 32.
    totalHeight = y + rowHeight + margin;
    return cells;
}

void SheetPreview::drawCheckerboard(cairo_t* cr, double x, double y, double width, double height) {
    cairo_save(cr);
    // The clip trims squares that would reach past the right and bottom edges.
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
    for (double row = 0; row * square < height; ++row) {
        // Even rows start at column 0 and odd rows at column 1, which gives the alternating
        // pattern.
        for (double column = std::fmod(row, 2); column * square < width; column += 2) {
            cairo_rectangle(cr, x + column * square, y + row * square, square, square);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void SheetPreview::drawCell(cairo_t* cr, cairo_surface_t* sheet, const Cell& cell) {
    const PackRect& r = cell.frame->rect;
    double shownWidth = r.width * cell.scale;
    double shownHeight = r.height * cell.scale;
    drawCheckerboard(cr, cell.x, cell.y, shownWidth, shownHeight);
    cairo_save(cr);
    // The source is the whole sheet, so without this clip its other frames would be painted around
    // this one.
    cairo_rectangle(cr, cell.x, cell.y, shownWidth, shownHeight);
    cairo_clip(cr);
    // Moving before scaling keeps the cell's position in page pixels, while the offset below is in
    // sheet pixels. For a cell at x = 16 with scale 0.5 and a frame at x = 100, sheet column 120
    // lands at 16 + 20 * 0.5 = 26.
    cairo_translate(cr, cell.x, cell.y);
    cairo_scale(cr, cell.scale, cell.scale);
    cairo_set_source_surface(cr, sheet, -r.x, -r.y);
    // The filter belongs to the current source pattern, so it can only be set once the sheet is
    // the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    // Drops the clip and the scale, so the outline can lie outside the picture and stay one pixel
    // wide.
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.95, 0.35, 0.2);
    cairo_set_line_width(cr, 1);
    // Strokes are centred on their path: with the half-pixel shift, a cell at x = 16 gets its left
    // line from 15 to 16, just outside the picture.
    cairo_rectangle(cr, cell.x - 0.5, cell.y - 0.5, shownWidth + 1, shownHeight + 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Text is placed by its baseline, 16 below the picture, which leaves 6 of the label height for
    // descenders.
    cairo_move_to(cr, cell.x, cell.y + shownHeight + labelSize + 2);
    cairo_show_text(cr, cell.label.c_str());
}

bool SheetPreview::write(cairo_surface_t* sheet, const std::vector<PlacedFrame>& frames,
                         const std::filesystem::path& target, std::string& error) {
    // Measuring text needs a context before the page height is known, and a single pixel is enough
    // for that.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    useLabelFont(measure);
    double height = 0;
    std::vector<Cell> cells = arrange(measure, frames, height);
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pageWidth),
                                                       static_cast<int>(std::ceil(height)));
    cairo_t* cr = cairo_create(page);
    cairo_set_source_rgb(cr, 0.22, 0.24, 0.29);
    cairo_paint(cr);
    useLabelFont(cr);
    for (const Cell& cell : cells) {
        drawCell(cr, sheet, cell);
    }
    cairo_destroy(cr);
    bool written = PngWriter::write(page, target, error);
    cairo_surface_destroy(page);
    return written;
}

} // namespace tools
