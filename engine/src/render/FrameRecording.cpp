/*
 * Stores a frame's draw and clip calls in order, so that the frame can be compared with another
 * and played back in whole or in part. Each command in `commands_` finds its vertices in the
 * shared `vertices_` array by offset and count, so the two are filled and cleared together.
 * changedAreas() gives the bounds of what differs between two frames, and replay() can be held to
 * such an area and to the calls from a given index on.
 */
#include "engine/render/FrameRecording.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool sameVertices(const Vertex* a, const Vertex* b, std::size_t count) {
    static_assert(sizeof(Vertex) == 20, "compared byte for byte: no padding");
    // An empty vector's data() may be null, which memcmp must not be given. Comparing bytes makes
    // 0.0 and -0.0 differ, which at worst reports a change where there is none.
    return count == 0 || std::memcmp(a, b, count * sizeof(Vertex)) == 0;
}

bool sameRect(const Rect& a, const Rect& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

// Blits truncate their corners to whole pixels, so a drawing may touch the pixel just beyond its corners.
Rect withMargin(const Rect& r) {
    return Rect(r.minX() - 1, r.minY() - 1, r.size.width + 2, r.size.height + 2);
}

} // namespace

void FrameRecording::clear() {
    commands_.clear();
    vertices_.clear();
}

void FrameRecording::drawTriangles(Texture* texture, const Vertex* vertices, int count) {
    // Fewer than three vertices make no triangle, so such a call leaves no command and takes up no
    // index.
    if (!vertices || count < 3) {
        return;
    }
    // The offset is the array's size before the vertices are added, so the command must come
    // first: with 6 stored, a call of 3 gets offset 6. The serial is kept beside the pointer so
    // that a texture with another serial at the same address does not pass for the same one.
    commands_.push_back(
        {Kind::Triangles, texture, texture ? texture->serial() : 0, Rect(), vertices_.size(), count});
    vertices_.insert(vertices_.end(), vertices, vertices + count);
}

void FrameRecording::pushClip(Rect pixels) {
    commands_.push_back({Kind::PushClip, nullptr, 0, pixels, 0, 0});
}

void FrameRecording::popClip() {
    commands_.push_back({Kind::PopClip, nullptr, 0, Rect(), 0, 0});
}

bool FrameRecording::Command::operator==(const Command& other) const {
    return kind == other.kind && texture == other.texture && serial == other.serial &&
           sameRect(clip, other.clip) && first == other.first && count == other.count;
}

bool FrameRecording::operator==(const FrameRecording& other) const {
    // The sizes must be known equal before the vertices are compared, or the shorter array would
    // be read past its end.
    return commands_ == other.commands_ && vertices_.size() == other.vertices_.size() &&
           sameVertices(vertices_.data(), other.vertices_.data(), vertices_.size());
}

// The same call, wherever its vertices lie in either recording.
bool FrameRecording::sameCommand(std::size_t index, const FrameRecording& other,
                                 std::size_t otherIndex) const {
    const Command& a = commands_[index];
    const Command& b = other.commands_[otherIndex];
    // Equal counts are settled before that many vertices are read from both sides. Clip commands
    // have a count of 0, so their kind and rectangle decide.
    return a.kind == b.kind && a.texture == b.texture && a.serial == b.serial && sameRect(a.clip, b.clip) &&
           a.count == b.count &&
           sameVertices(vertices_.data() + a.first, other.vertices_.data() + b.first,
                        static_cast<std::size_t>(a.count));
}

Rect FrameRecording::boundsOf(const Vertex* vertices, int count) {
    if (count <= 0) {
        return Rect();
    }
    float left = vertices[0].x, right = vertices[0].x, top = vertices[0].y, bottom = vertices[0].y;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, vertices[i].x);
        right = std::max(right, vertices[i].x);
        top = std::min(top, vertices[i].y);
        bottom = std::max(bottom, vertices[i].y);
    }
    return Rect(left, top, right - left, bottom - top);
}

// The calls both frames begin and end with are drawn alike. Between them, when both frames have as many
// calls, a call like its counterpart changes nothing either; otherwise everything there, in either frame,
// may have changed.
bool FrameRecording::changedAreas(const FrameRecording& last, std::vector<Rect>& areas) const {
    areas.clear();
    std::size_t count = commands_.size();
    std::size_t lastCount = last.commands_.size();
    std::size_t head = 0;
    while (head < count && head < lastCount && sameCommand(head, last, head)) {
        ++head;
    }
    std::size_t tail = 0;
    // The tail may not reach into the head. For A A against A A A the head is 2 and the tail stays
    // 0, which leaves the last frame's third A as changed; unbounded, the tail would count the
    // same calls twice.
    while (tail < count - head && tail < lastCount - head &&
           sameCommand(count - 1 - tail, last, lastCount - 1 - tail)) {
        ++tail;
    }
    auto add = [&areas](const FrameRecording& frame, std::size_t index) {
        const Command& command = frame.commands_[index];
        if (command.kind != Kind::Triangles) {
            // A clip command has no bounds of its own and may alter any drawing after it, so a
            // differing one makes changedAreas() give up. `areas` may then hold only part of the
            // changes.
            return false;
        }
        areas.push_back(boundsOf(frame.vertices_.data() + command.first, command.count));
        return true;
    };
    if (count - tail - head == lastCount - tail - head) {
        for (std::size_t i = head; i < count - tail; ++i) {
            // Both bounds are needed: where the old drawing was and where the new one is. For A B
            // C against A X C, only B and X are added.
            if (!sameCommand(i, last, i) && (!add(*this, i) || !add(last, i))) {
                return false;
            }
        }
        return true;
    }
    // With unequal counts there is no counterpart to compare with. For A B C against A C, the head
    // and tail are 1 each and only B is added.
    for (std::size_t i = head; i < count - tail; ++i) {
        if (!add(*this, i)) {
            return false;
        }
    }
    for (std::size_t i = head; i < lastCount - tail; ++i) {
        if (!add(last, i)) {
            return false;
        }
    }
    return true;
}

// Clips are replayed even before `from` or outside `only`, so pushes and pops stay paired and each
// drawing meets the clip it was recorded under. `from` counts clip commands as well as drawings.
void FrameRecording::replay(Renderer& renderer, const Rect* only, std::size_t from) const {
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& command = commands_[i];
        switch (command.kind) {
        case Kind::Triangles:
            if (i < from) {
                break;
            }
            // This only skips drawings; one that reaches into `only` is sent whole, so keeping
            // within the area is up to the renderer's clip. With the margin, a drawing that ends
            // at x = 10 still counts for an area starting at 10.5.
            if (only &&
                !only->intersects(withMargin(boundsOf(vertices_.data() + command.first, command.count)))) {
                break;
            }
            renderer.drawTriangles(command.texture, vertices_.data() + command.first, command.count);
            break;
        case Kind::PushClip:
            renderer.pushClip(command.clip);
            break;
        case Kind::PopClip:
            renderer.popClip();
            break;
        }
    }
}

} // namespace engine
