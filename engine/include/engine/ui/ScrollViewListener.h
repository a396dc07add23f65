#pragma once

namespace engine {

class ScrollView;

// Told about a scroll view's movements. The view does not own its listener.
class ScrollViewListener {
public:
    virtual ~ScrollViewListener() = default;
    // The content offset changed: a drag, the inertia after it, an animated or an immediate move.
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

} // namespace engine
