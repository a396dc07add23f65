#pragma once

#include "GameScrollViewDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}
class GameScrollView;
class LevelItemNode;

// The level selection: six pages of four level tiles, then a page announcing more levels or one page
// per other game the host offers, with a row of dots marking the page shown.
class LevelSelectorScene : public engine::Layer, public GameScrollViewDelegate {
public:
    static constexpr int LevelPages = 6;
    static constexpr int TilesPerPage = 4;
    static constexpr int MoreVersionTagBase = 10000;
    // Dots are tagged with their page index, which is never negative, so the mark cannot be taken for
    // a dot however many pages the host's list adds.
    static constexpr int PageMarkTag = -10;
    static constexpr int PreviousArrowTag = 1;
    static constexpr int NextArrowTag = 2;

    static engine::Scene* scene();
    static LevelSelectorScene* create();
    bool init() override;
    void afterEnter() override;
    void onBackKey() override;
    void onMenuKey() override;

    virtual engine::SpriteBatch* getLevelSceneactors() { return levelSceneactors.get(); }
    virtual void setLevelSceneactors(engine::SpriteBatch* batch) { levelSceneactors = batch; }
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void scrollViewInitPage(GameScrollView* scrollView, engine::Node* page, int index) override;
    void scrollViewClick(const engine::Point& offset, const engine::Point& touchPoint, engine::Node* page,
                         int index) override;
    void scrollViewScrollEnd(engine::Node* page, int index) override;

    void backItemCall(engine::Node* sender);
    void selectedLevel(LevelItemNode* tile);

    GameScrollView* getScrollView() const { return view; }
    // The two arrows that turn the page, tagged PreviousArrowTag and NextArrowTag.
    engine::Node* getArrows() const { return arrows; }
    // The page that holds the current level, within the pages there are.
    static int openingPage(int currentLevelTag, int pageCount);

private:
    void addLevelTiles(engine::Node* page, int index);
    void addMoreVersionPage(engine::Node* page, int entry);
    void addComingSoonPage(engine::Node* page);
    void addPageDots(int pageCount, int currentPage);
    void addPageArrows(engine::Size win);
    void showArrowsFor(int page);
    bool turnPageByArrow(engine::Point touchPoint);
    engine::Node* tileAt(engine::Node* page, engine::Point touchPoint) const;
    void forwardMoreVersion(int tag);

    engine::RefPtr<engine::SpriteBatch> levelSceneactors;
    GameScrollView* view = nullptr;
    engine::Node* arrows = nullptr;
};
