#pragma once

#include "engine/render/FrameRecording.h"
#include "engine/render/PixelRect.h"

#include <functional>
#include <vector>

namespace engine {

// Off-screen, the frame being recorded and the last one drawn: a frame that repeats the last one is not
// drawn again (the surface holds that picture already), and one that differs from it in a few drawings is
// drawn again only around them.
class FrameRedraw {
public:
    enum class Plan { Nothing, Areas, Whole };
    // Whether a drawing gives the same pixels whatever clip cuts it.
    using DrawsAlikeClipped = std::function<bool(Texture*, const Vertex*, int)>;

    // A frame starts; it is recorded or drawn at once.
    void start(bool record);
    bool isRecording() const { return recording_; }
    FrameRecording& recording() { return frame_; }
    // The calls recorded so far are drawn now and the rest goes straight out.
    void stop() { recording_ = false; }
    // The surface no longer holds the last frame drawn.
    void forget() { lastFrameKept_ = false; }
    // What to draw of the recorded frame; with Areas, the pixels to draw it within.
    Plan plan(Rect sceneArea, PixelRect surface, const DrawsAlikeClipped& alike,
              std::vector<PixelRect>& areas) const;
    // The recorded frame was drawn: it is the last one now.
    void keep(Rect sceneArea);

private:
    bool changedPixels(PixelRect surface, const DrawsAlikeClipped& alike, std::vector<PixelRect>& out) const;

    bool recording_ = false;
    bool lastFrameKept_ = false;
    FrameRecording frame_;
    FrameRecording lastFrame_;
    Rect lastSceneArea_;
};

} // namespace engine
