#pragma once

#include "engine/render/PixelRect.h"

#include <vector>

namespace engine {

// The part of a frame's drawing area that still waits for the clear colour. Opaque pictures copied over it
// first need no clear below them, so a background of two scrolling halves is never cleared at all; the
// first drawing that blends settles the rest.
class PendingClear {
public:
    // Beyond this many pieces the rest is cleared at once.
    static constexpr int MostPieces = 16;

    void start(PixelRect area);
    void cancel() { pieces_.clear(); }
    bool any() const { return !pieces_.empty(); }
    // Opaque pixels were written over `drawn`: no clear is needed there any more.
    void covered(PixelRect drawn);
    bool tooManyPieces() const { return pieces_.size() > MostPieces; }
    // The pieces still to clear; none wait after.
    std::vector<PixelRect> take();

private:
    std::vector<PixelRect> pieces_;
};

} // namespace engine
