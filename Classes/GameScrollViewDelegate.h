#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/ScrollViewListener.h"

namespace engine {
class Node;
}
class GameScrollView;

// Listens to a paged view: fills its pages when they are built, hears taps on a page and the settling
// on a new page. It also receives the scroll view's own scroll and zoom notices.
class GameScrollViewDelegate : public engine::ScrollViewListener {
public:
    ~GameScrollViewDelegate() override;
    // Fills the empty page node; its origin is the screen centre while the page is shown.
    virtual void scrollViewInitPage(GameScrollView* scrollView, engine::Node* page, int index) = 0;
    // A touch that did not move the content; touchPoint is in screen coordinates.
    virtual void scrollViewClick(const engine::Point& offset, const engine::Point& touchPoint,
                                 engine::Node* page, int index) = 0;
    // The view has come to rest on a page other than the one it was on.
    virtual void scrollViewScrollEnd(engine::Node* page, int index) = 0;
};
