#include "LevelSelectorScene.h"

#include "FittedLabel.h"
#include "GameConfig.h"
#include "GameScrollView.h"
#include "JniUtil.h"
#include "LevelControler.h"
#include "LevelItemNode.h"
#include "LevelSheets.h"
#include "MainScene.h"
#include "Texts.h"
#include "VoiceUtil.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

#include <algorithm>

using engine::Director;
using engine::Log;
using engine::Point;

namespace {
constexpr int ViewZ = 1;
constexpr int BatchZ = -1;
constexpr int ArrowsZ = 2;
// The arrows sit left and right of the tiles, from the screen centre.
constexpr Point NextArrowOffset{344, 65};
constexpr float DotSpacing = 35;
constexpr float DotsY = 135;
constexpr float DotScale = 0.7f;
constexpr Point PagePicture{0, 70};
constexpr Point PageCaption{0, 35};
// The other game's name keeps inside the plate drawn under the picture (360 wide, with a margin).
constexpr float CaptionWidth = 328;
constexpr float NameSize = 34;
constexpr float SmallestNameSize = 22;
// Tile i (1 to 4) of a page, from the page's origin at the screen centre.
constexpr Point TilePositions[] = {{-144, 160}, {144, 160}, {-144, -32}, {144, -32}};

int moreVersionCount() {
    return static_cast<int>(GameConfig::shareConfig()->getMoreVersion().size());
}
} // namespace

engine::Scene* LevelSelectorScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(LevelSelectorScene::create());
    return scene;
}

LevelSelectorScene* LevelSelectorScene::create() {
    return engine::makeAutoreleased<LevelSelectorScene>();
}

// Levels count from 1, so level 4 gives 3 / 4 = 0 and level 5 gives 4 / 4 = 1. Level 25 gives 6,
// the page after the level pages, which exists and draws no warning; with 7 pages, level 29 gives
// 7 and is cut to 6 with one.
int LevelSelectorScene::openingPage(int currentLevelTag, int pageCount) {
    // Truncates toward zero: level 0, as the all-levels-passed screen leaves it, opens the first page.
    int page = (currentLevelTag - 1) / TilesPerPage;
    // std::clamp needs its lower bound not above the upper one; without the max, a page count of 0
    // would give the bounds 0 and -1.
    int clamped = std::clamp(page, 0, std::max(0, pageCount - 1));
    if (clamped != page) {
        Log::warning(Log::format("Level list: current level %d has no page; showing page %d", currentLevelTag,
                                 clamped));
    }
    return clamped;
}

bool LevelSelectorScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setKeysEnabled(true);
    // The newest open level is the likeliest pick: its sheet is decoded while the player looks.
    LevelSheets::prefetch(LevelControler::shareControler()->getLastLevelTag());
    engine::Size win = Director::get()->visibleSize();
    view = GameScrollView::create();
    if (!view) {
        return false;
    }
    view->setDirection(engine::ScrollDirection::Horizontal);
    // At least one page follows the level pages: 7 in all with no other game or one, 9 with three.
    int pageCount = LevelPages + std::max(1, moreVersionCount());
    view->createContainer(this, pageCount, win);
    view->setPosition(0, 0);
    view->setViewSize(win);
    addChild(view, ViewZ);
    int firstPage = openingPage(LevelControler::shareControler()->getCurrentLevelTag(), pageCount);
    view->setCurPage(firstPage);

    // The batch must be in place before the background and addPageDots, which add to it.
    setLevelSceneactors(engine::SpriteBatch::create("level_scene.png", 29));
    addChild(levelSceneactors, BatchZ);
    engine::Sprite* background = engine::Sprite::fromFrame("list-bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    levelSceneactors->addChild(background);
    addPageDots(pageCount, firstPage);
    addPageArrows(win);
    // Looks up the arrows by tag and asks the view for its page count, so both must exist by now.
    showArrowsFor(firstPage);
    return true;
}

void LevelSelectorScene::addPageArrows(engine::Size win) {
    arrows = engine::Node::create();
    // This node keeps its default position, so an arrow's position can be compared with a touch
    // point as it is.
    addChild(arrows, ArrowsZ);
    engine::Sprite* previous = engine::Sprite::fromFrame("arrow-left.png");
    previous->setPosition(win.width / 2 - NextArrowOffset.x, win.height / 2 + NextArrowOffset.y);
    arrows->addChild(previous, 0, PreviousArrowTag);
    engine::Sprite* next = engine::Sprite::fromFrame("arrow-right.png");
    next->setPosition(win.width / 2 + NextArrowOffset.x, win.height / 2 + NextArrowOffset.y);
    arrows->addChild(next, 0, NextArrowTag);
}

// The arrows are read from the view's taps, so a swipe that begins on one still turns the page by the
// swipe, and a tap turns it by the view's own snap (its sound and the page mark follow when it settles).
bool LevelSelectorScene::turnPageByArrow(Point touchPoint) {
    for (int tag : {PreviousArrowTag, NextArrowTag}) {
        engine::Node* arrow = arrows->childWithTag(tag);
        engine::Size size = arrow->getContentSize();
        // Positions are taken as the sprites' centres: an arrow 60 wide at x 300 covers 270 to
        // 330.
        engine::Rect box(arrow->getPosition().x - size.width / 2, arrow->getPosition().y - size.height / 2,
                         size.width, size.height);
        // A hidden arrow is passed over, so on the first page a tap in its place goes on to the
        // tiles.
        if (arrow->isVisible() && box.contains(touchPoint)) {
            tag == PreviousArrowTag ? view->scrollToPrePage() : view->scrollToNextPage();
            return true;
        }
    }
    return false;
}

void LevelSelectorScene::showArrowsFor(int page) {
    // No arrow leads off the first or the last page.
    arrows->childWithTag(PreviousArrowTag)->setVisible(page > 0);
    // With 7 pages the last index is 6: page 5 still shows this arrow, page 6 does not.
    arrows->childWithTag(NextArrowTag)->setVisible(page < view->getPageCount() - 1);
}

void LevelSelectorScene::addPageDots(int pageCount, int currentPage) {
    engine::Size win = Director::get()->visibleSize();
    // Centres the row: 7 dots start 3 spacings, or 105, left of the middle, with dot 3 on it; 8
    // dots start 3.5 spacings, or 122.5, left, with the middle between dots 3 and 4.
    float x0 = win.width / 2 - (pageCount / 2.0f - 0.5f) * DotSpacing;
    for (int i = 0; i < pageCount; ++i) {
        engine::Sprite* dot = engine::Sprite::fromFrame("dots-1.png");
        dot->setPosition(x0 + DotSpacing * i, DotsY);
        dot->setScale(DotScale);
        levelSceneactors->addChild(dot, 0, i);
    }
    engine::Sprite* mark = engine::Sprite::fromFrame("dots-2.png");
    if (engine::Node* dot = levelSceneactors->childWithTag(currentPage)) {
        mark->setPosition(dot->getPosition());
    }
    mark->setScale(DotScale);
    levelSceneactors->addChild(mark, 0, PageMarkTag);
}

void LevelSelectorScene::afterEnter() {
    engine::Layer::afterEnter();
    if (!Director::get()->audio().isMusicPlaying()) {
        VoiceUtil::playBackgroundMusic("entireBG.mp3", true);
    }
}

void LevelSelectorScene::backItemCall(engine::Node*) {
    VoiceUtil::playEffect("common_click.mp3", false);
    Director::get()->switchTo(MainScene::scene());
}

void LevelSelectorScene::onBackKey() {
    backItemCall(nullptr);
}

void LevelSelectorScene::onMenuKey() {
    Log::debug(" ....menu....");
}

void LevelSelectorScene::scrollViewDidScroll(engine::ScrollView*) {
    Log::debug("scroll");
    // The arrows are those of the page the view is heading to, so that a second tap during the slide
    // goes on from there.
    if (arrows) {
        showArrowsFor(view->getCurPage());
    }
}

void LevelSelectorScene::scrollViewDidZoom(engine::ScrollView*) {
    Log::debug("zoom");
}

// Indexes 0 to 5 are level pages. With two other games, index 6 becomes entry 0 and index 7 entry
// 1; with none, index 6 is the announcement.
void LevelSelectorScene::scrollViewInitPage(GameScrollView*, engine::Node* page, int index) {
    if (index < LevelPages) {
        addLevelTiles(page, index);
    } else if (moreVersionCount() == 0) {
        addComingSoonPage(page);
    } else {
        addMoreVersionPage(page, index - LevelPages);
    }
}

void LevelSelectorScene::addLevelTiles(engine::Node* page, int index) {
    for (int i = 1; i <= TilesPerPage; ++i) {
        // Numbers run on over the pages: page 0 ends with 4, page 2's third tile is 4 * 2 + 3 =
        // 11, and page 5 ends with 24.
        int level = TilesPerPage * index + i;
        LevelItemNode* tile = LevelItemNode::create(level, LevelItemNode::TileSize);
        tile->setPosition(TilePositions[i - 1]);
        // The tag is the place on the page, 1 to 4, and not the level; it must stay above 0 for
        // tileAt to see the tile.
        page->addChild(tile, 0, i);
        Log::debug(Log::format("Level %d-%d, 第%d关", index, i, level));
    }
}

void LevelSelectorScene::addComingSoonPage(engine::Node* page) {
    // Untagged, so a tap on it finds nothing.
    engine::Sprite* picture = engine::Sprite::fromFrame("coming-soon.png");
    picture->setPosition(PagePicture);
    page->addChild(picture);
}

void LevelSelectorScene::addMoreVersionPage(engine::Node* page, int entry) {
    const auto& entries = GameConfig::shareConfig()->getMoreVersion();
    if (entry < 0 || entry >= static_cast<int>(entries.size())) {
        return;
    }
    const MoreVersionEntry& game = entries[entry];
    engine::Sprite* picture = engine::Sprite::fromFrame("more-version.png");
    picture->setPosition(PagePicture);
    // Entry 2 is tagged 10002; forwardMoreVersion subtracts the base again to find it.
    page->addChild(picture, 0, MoreVersionTagBase + entry);
    engine::Label* name =
        FittedLabel::create(game.name, "fzktjt.ttf", NameSize, SmallestNameSize, CaptionWidth);
    name->setPosition(PageCaption);
    // Added without a tag, so only the picture answers a tap.
    page->addChild(name);
}

// Where the page really is, which is the screen centre once it has settled: a tap while the view still
// slides finds the tile under the finger, not the one that will stand there.
engine::Node* LevelSelectorScene::tileAt(engine::Node* page, Point touchPoint) const {
    for (engine::Node* child : page->getChildren()) {
        if (child->getTag() <= 0) {
            continue;
        }
        engine::Size size = child->getContentSize();
        Point centre = page->toWorld(child->getPosition());
        engine::Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
        if (box.contains(touchPoint)) {
            return child;
        }
    }
    return nullptr;
}

void LevelSelectorScene::scrollViewClick(const Point&, const Point& touchPoint, engine::Node* page,
                                         int index) {
    Log::debug(Log::format("Page Click=%d", index));
    // Arrows come first, so where an arrow overlaps a tile the tap turns the page.
    if (turnPageByArrow(touchPoint)) {
        return;
    }
    engine::Node* child = page ? tileAt(page, touchPoint) : nullptr;
    if (!child) {
        Log::debug("没有选中任何关卡 ");
        return;
    }
    if (child->getTag() > MoreVersionTagBase - 1) {
        Log::debug(Log::format("点中了更多游戏: tag = %d", child->getTag()));
        VoiceUtil::playEffect("common_click.mp3", false);
        forwardMoreVersion(child->getTag());
        return;
    }
    Log::debug(Log::format("点中了关卡: tag = %d", child->getTag()));
    VoiceUtil::playEffect("common_click.mp3", false);
    if (auto* tile = dynamic_cast<LevelItemNode*>(child)) {
        selectedLevel(tile);
    }
}

void LevelSelectorScene::forwardMoreVersion(int tag) {
    const auto& entries = GameConfig::shareConfig()->getMoreVersion();
    // A tag below the base wraps round to a huge unsigned value, so the single comparison below
    // rejects it too: 9999 gives -1, which becomes the largest size_t.
    std::size_t entry = static_cast<std::size_t>(tag - MoreVersionTagBase);
    if (entry >= entries.size()) {
        Log::warning(Log::format("Level list: no other game behind tag %d", tag));
        return;
    }
    // The host's url goes inside a JSON string: escaped, so no url can break the message.
    JniUtil::send("about", "forward", JniUtil::urlAttribute(entries[entry].url));
}

void LevelSelectorScene::selectedLevel(LevelItemNode* tile) {
    Log::debug(Log::format("nPage is : %d", tile->getTag()));
    Log::debug(Log::format("seleced level : %d", tile->getLevelTag()));
    if (tile->getIsLock()) {
        Director::get()->messageBox().show(Texts::shown("未解锁"), Texts::shown("此关卡还没有解锁"));
        return;
    }
    Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(tile->getLevelTag()));
}

void LevelSelectorScene::scrollViewScrollEnd(engine::Node*, int index) {
    Log::debug(Log::format("Current Page=%d", index));
    VoiceUtil::playEffect("touchmove.mp3", false);
    engine::Node* dot = levelSceneactors->childWithTag(index);
    engine::Node* mark = levelSceneactors->childWithTag(PageMarkTag);
    // A page without a dot leaves the mark where it was; the arrows are still updated.
    if (dot && mark) {
        mark->setPosition(dot->getPosition());
    }
    showArrowsFor(index);
}
