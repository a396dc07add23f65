#pragma once

#include "engine/ui/ScrollView.h"

class GameScrollViewDelegate;

// A scroll view cut into equal pages side by side: a drag snaps to a page at most one away from where
// it began, a touch that leaves the content still is a tap on the page shown, and the delegate hears
// when the view has settled on a new page.
class GameScrollView : public engine::ScrollView {
public:
    static constexpr float DefaultAdjustSpeed = 2500;
    static constexpr const char* ScrollEndKey = "onScrollEnd";

    static GameScrollView* create();
    bool init() override;

    void setDirection(engine::ScrollDirection direction) override;
    // Builds count pages of pageSize, each filled by the delegate, and makes them the view's content.
    bool createContainer(GameScrollViewDelegate* delegate, int count, engine::Size pageSize);
    void scrollToPage(int page);
    // Picks the page to snap to after a drag from begin to end, and snaps there.
    void adjustScrollView(engine::Point begin, engine::Point end);
    // Jumps to the page at once: no animation, no notice to the delegate.
    void setCurPage(int page);
    int getCurPage() const { return curPage; }
    int getPageCount() const { return pageCount; }
    engine::Node* getPage(int index) const;
    void scrollToPrePage();
    void scrollToNextPage();
    virtual void onScrollEnd(float delay);
    // The page a drag from begin to end settles on (clamped to the pages).
    int pageAfterDrag(engine::Point begin, engine::Point end) const;
    // The page a finger's drag by shift settles on, counted from page start (clamped to the pages).
    int pageAfterShift(int start, engine::Point shift) const;
    float getAdjustSpeed() const { return adjustSpeed; }

    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchMoved(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;
    void onTouchCancelled(engine::Touch& touch) override;

private:
    bool horizontal() const { return getDirection() == engine::ScrollDirection::Horizontal; }
    int pageAt(engine::Point offset) const;
    engine::Point offsetOfPage(int page) const;
    GameScrollViewDelegate* pageDelegate() const;
    void reportTap(engine::Point offset, engine::Point touchPoint);
    void endTouchDuringSlide(engine::Point touchPoint);

    int pageCount = 0;
    engine::Point beginOffset;
    engine::Size pageSize;
    float adjustSpeed = DefaultAdjustSpeed;
    bool directionSet = false;
    int curPage = 0;
    // A touch that lands while the view slides to curPage counts from that page, and only the finger's
    // own drag (not the slide beneath it) decides between a tap and a drag.
    bool touchBeganInSlide = false;
    engine::Point fingerShift;
};
