#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

#include <deque>
#include <string>

namespace engine {

class Renderer;

// Frames a screen may show at a moment no one can foresee (a won dialog's panel, figure and buttons),
// whose renderer copies are made ahead, one between each two frames, so that the frame showing them pays
// for none. Asked for as a screen is entered; the asking is forgotten as the screen is left.
class CopiesAhead {
public:
    // A frame of the frame cache; unknown names are passed over.
    static void ask(const std::string& frameName);
    // The frame loop's hook, between frames: makes the next copy asked for that the renderer lacks.
    static void makeNext(Renderer& renderer);
    static void forget();
    static bool isEmpty() { return asked().empty(); }

private:
    static std::deque<RefPtr<SpriteFrame>>& asked();
};

} // namespace engine
