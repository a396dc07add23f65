#include "engine/render/CopiesAhead.h"

#include "engine/render/FrameCache.h"
#include "engine/render/Renderer.h"

namespace engine {

std::deque<RefPtr<SpriteFrame>>& CopiesAhead::asked() {
    static std::deque<RefPtr<SpriteFrame>> frames;
    return frames;
}

void CopiesAhead::ask(const std::string& frameName) {
    if (SpriteFrame* frame = FrameCache::shared().frame(frameName); frame && frame->texture()) {
        asked().emplace_back(frame);
    }
}

// Copies made already cost nothing to pass over; one made is this frame's share.
void CopiesAhead::makeNext(Renderer& renderer) {
    while (!asked().empty()) {
        RefPtr<SpriteFrame> frame = asked().front();
        asked().pop_front();
        if (renderer.prepareCopy(*frame->texture(), frame->texelArea())) {
            return;
        }
    }
}

void CopiesAhead::forget() {
    asked().clear();
}

} // namespace engine
