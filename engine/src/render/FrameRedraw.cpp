#include "render/FrameRedraw.h"

#include "engine/render/RedrawAreas.h"

#include <utility>

namespace engine {

void FrameRedraw::start(bool record) {
    recording_ = record;
    if (record) {
        frame_.clear();
    }
}

FrameRedraw::Plan FrameRedraw::plan(Rect sceneArea, PixelRect surface, const DrawsAlikeClipped& alike,
                                    std::vector<PixelRect>& areas) const {
    bool sameView = lastFrameKept_ && sceneArea == lastSceneArea_;
    if (sameView && frame_ == lastFrame_) {
        return Plan::Nothing;
    }
    return sameView && changedPixels(surface, alike, areas) ? Plan::Areas : Plan::Whole;
}

void FrameRedraw::keep(Rect sceneArea) {
    std::swap(frame_, lastFrame_);
    lastFrameKept_ = true;
    lastSceneArea_ = sceneArea;
}

// The pixels this frame can change against the last one drawn. Only our own loops draw exactly the same
// pixels when clipped; a drawing SDL scales or turns may sample differently at a clip's edge, so one that
// reaches into an area is redrawn whole, which may take in more of its neighbours.
bool FrameRedraw::changedPixels(PixelRect surface, const DrawsAlikeClipped& alike,
                                std::vector<PixelRect>& out) const {
    std::vector<Rect> drawings;
    if (!frame_.changedAreas(lastFrame_, drawings)) {
        return false;
    }
    RedrawAreas areas(surface);
    for (const Rect& drawing : drawings) {
        areas.add(drawing);
    }
    for (bool grew = !areas.areas().empty(); grew;) {
        grew = false;
        frame_.forEachDrawing([&](Texture* texture, const Vertex* vertices, int count) {
            if (!alike(texture, vertices, count) &&
                areas.holdWhole(FrameRecording::boundsOf(vertices, count))) {
                grew = true;
            }
        });
    }
    out = areas.areas();
    return true;
}

} // namespace engine
