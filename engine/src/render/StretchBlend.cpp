/*
 * Draws a stretched part of a picture onto a surface, blending row by row within a clip. blend
 * works out the visible part, has LinearStretch produce the pixels of each unclear span in a row
 * buffer, and passes them to AlphaBlend or, for a tinted or faded picture, to ModulatedBlend.
 */
#include "render/StretchBlend.h"

#include "render/AlphaBlend.h"
#include "render/ModulatedBlend.h"

#include <cmath>
#include <vector>

namespace engine {

bool StretchBlend::canStretch(const LinearStretch::Picture& picture) {
    return picture.width >= 2 && picture.height >= 2;
}

void StretchBlend::clipSource(int edge, int size, int placeEdge, int placeSize, int visibleEdge,
                              int visibleSize, int limit, int& clippedEdge, int& clippedSize) {
    // For 100 source pixels from 0, placed at 50 with size 200 and visible from 60 for 100, the
    // scale is 2, start is 5 and end is 55, giving 50 pixels from 5.
    double scale = static_cast<double>(placeSize) / size;
    double start = edge + (visibleEdge - placeEdge) / scale;
    double end = (edge + size) - (placeEdge + placeSize - visibleEdge - visibleSize) / scale;
    clippedEdge = static_cast<int>(std::floor(start + 0.5));
    clippedSize = std::min(static_cast<int>(std::floor(end - start + 0.5)), limit - clippedEdge);
}

void StretchBlend::blend(const LinearStretch::Picture& picture, SDL_Rect source, SDL_Rect place,
                         SDL_Rect clip, const Surface& surface, Color4 color) {
    SDL_Rect visible;
    // Rows are written at these coordinates without another check, so the clip must lie within the
    // surface.
    if (!SDL_IntersectRect(&place, &clip, &visible)) {
        return;
    }
    SDL_Rect from = source;
    SDL_Rect to = place;
    bool withinSurface = place.x >= 0 && place.y >= 0 && place.x + place.w <= surface.width &&
                         place.y + place.h <= surface.height;
    // A place cut by the clip alone has its source cut to whole pixels and stretched anew. One
    // that leaves the surface keeps its full stretch, of which only the visible part is drawn.
    if (withinSurface && !SDL_RectEquals(&visible, &place)) {
        clipSource(source.x, source.w, place.x, place.w, visible.x, visible.w, picture.width, from.x, from.w);
        clipSource(source.y, source.h, place.y, place.h, visible.y, visible.h, picture.height, from.y,
                   from.h);
        if (from.w <= 0 || from.h <= 0) {
            return;
        }
        to = visible;
    }
    LinearStretch stretch(picture, from, to.w, to.h);
    // SDL rounds an untouched blend differently from a tinted or faded one.
    bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(visible.w));
    // Both blends leave the destination as it is under a wholly clear pixel, so the parts of a row that
    // can only come out clear are neither stretched nor blended.
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        // The pitch counts pixels, not bytes.
        std::uint32_t* line = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (LinearStretch::Span span : stretch.unclearSpans(y - to.y, visible.x - to.x, visible.w)) {
            stretch.row(y - to.y, span.first, span.count, row.data());
            // Spans count from the left of the stretch, not of the visible part.
            std::uint32_t* at = line + to.x + span.first;
            if (plain) {
                AlphaBlend::blendRow(row.data(), at, span.count);
            } else {
                ModulatedBlend::blendRow(row.data(), at, span.count, color);
            }
        }
    }
}

} // namespace engine
