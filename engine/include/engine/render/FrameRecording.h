#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

// The drawing calls of one frame, kept so that a frame that repeats the last one exactly (a still screen,
// a dialog waiting for a tap) need not be drawn again. Pictures are told apart by their serial, which no
// other picture ever gets, so a new picture at a dead one's address never passes for it.
class FrameRecording {
public:
    void clear();
    void drawTriangles(Texture* texture, const Vertex* vertices, int count);
    void pushClip(Rect pixels);
    void popClip();
    bool operator==(const FrameRecording& other) const;
    // Sends the calls, in order, to the renderer.
    void replay(Renderer& renderer) const;

private:
    enum class Kind : std::uint8_t { Triangles, PushClip, PopClip };
    struct Command {
        Kind kind;
        Texture* texture;
        std::uint64_t serial;
        Rect clip;
        std::size_t first;
        int count;
        bool operator==(const Command& other) const;
    };
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
};

} // namespace engine
