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
    // Where this frame can differ from `last`: in surface pixels, the corners of every drawing that changed,
    // came or went. False when a clip changed, which can change anything.
    bool changedAreas(const FrameRecording& last, std::vector<Rect>& areas) const;
    // Sends the calls, in order, to the renderer; with `only`, drawings that lie wholly outside it are left
    // out (they cannot change a pixel in it).
    void replay(Renderer& renderer, const Rect* only = nullptr) const;
    // Every drawing call: visit(texture, vertices, count).
    template <class Visit> void forEachDrawing(Visit visit) const {
        for (const Command& command : commands_) {
            if (command.kind == Kind::Triangles) {
                visit(command.texture, vertices_.data() + command.first, command.count);
            }
        }
    }
    // The corners of a drawing, surface pixels.
    static Rect boundsOf(const Vertex* vertices, int count);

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
    bool sameCommand(std::size_t index, const FrameRecording& other, std::size_t otherIndex) const;
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
};

} // namespace engine
