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
    // out (they cannot change a pixel in it), and so are the drawings before call `from` (a later one hides
    // them); clips are all sent, so that those after stay as they were.
    void replay(Renderer& renderer, const Rect* only = nullptr, std::size_t from = 0) const;
    // One call as the replay sends it: a drawing (vertices set) or a clip pushed (`pushes`) or popped.
    struct Call {
        Texture* texture;
        const Vertex* vertices;
        int count;
        bool pushes;
        Rect clip;
    };
    // Every call with its place in the frame: visit(index, call).
    template <class Visit> void forEachCall(Visit visit) const {
        for (std::size_t i = 0; i < commands_.size(); ++i) {
            const Command& command = commands_[i];
            bool drawing = command.kind == Kind::Triangles;
            visit(i, Call{command.texture, drawing ? vertices_.data() + command.first : nullptr,
                          command.count, command.kind == Kind::PushClip, command.clip});
        }
    }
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
