#include "engine/render/FrameRecording.h"

#include "engine/render/Texture.h"

#include <cstring>

namespace engine {

namespace {

bool sameVertices(const Vertex* a, const Vertex* b, std::size_t count) {
    static_assert(sizeof(Vertex) == 20, "compared byte for byte: no padding");
    return count == 0 || std::memcmp(a, b, count * sizeof(Vertex)) == 0;
}

bool sameRect(const Rect& a, const Rect& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

} // namespace

void FrameRecording::clear() {
    commands_.clear();
    vertices_.clear();
}

void FrameRecording::drawTriangles(Texture* texture, const Vertex* vertices, int count) {
    if (!vertices || count < 3) {
        return;
    }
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
    return commands_ == other.commands_ && vertices_.size() == other.vertices_.size() &&
           sameVertices(vertices_.data(), other.vertices_.data(), vertices_.size());
}

void FrameRecording::replay(Renderer& renderer) const {
    for (const Command& command : commands_) {
        switch (command.kind) {
        case Kind::Triangles:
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
