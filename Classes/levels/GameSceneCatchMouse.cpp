/*
 * Lets the player seal holes with a rock while a man moves between them, and ends when he is
 * caught, flooded or shut in. levelTouchEnded tries the tap, then the rock, then the holes in
 * order, and hitHole works out what a touched hole does. The rock's own closed flag means it is in
 * hand; sealing a hole clears it, so the rock must be fetched again for the next one. playerHole
 * is an index into holes, so the holes have to exist before the man can be placed.
 */
#include "levels/GameSceneCatchMouse.h"

#include "VoiceUtil.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/app/Director.h"
#include "engine/platform/Random48.h"

using engine::Point;

namespace {
constexpr float TouchGap = 0.2f;
const Point PeekOffset(-4, 56);
} // namespace

GameSceneCatchMouse* GameSceneCatchMouse::create() {
    return engine::makeAutoreleased<GameSceneCatchMouse>();
}

bool GameSceneCatchMouse::init() {
    if (!initWithTextureName("catch_mouse")) {
        return false;
    }
    setLevelTag(9);
    setIsTouchAvailable(true);
    // Chosen before the holes exist; initScene puts the man there once addHoles has run.
    playerHole = static_cast<int>(engine::Director::get()->random().next() % holeCount);
    startUpdate();
    return true;
}

void GameSceneCatchMouse::onExit() {
    holes.clear();
    GameScene::onExit();
}

engine::Point GameSceneCatchMouse::messagePlace() const {
    return {winSize().width - 320, 552};
}

bool GameSceneCatchMouse::initScene() {
    getMessages().push_back("想办法让那家伙无路\n可走!");
    getMessages().push_back("为什么不尝试堵洞洞");
    getMessages().push_back("用石头堵住5个洞口，\n然后点击人头过关。");
    startMusic("catch_BG.mp3");
    if (!addActor("background.png", middle())->getFrame()) {
        return false;
    }
    rock = Hole::create("rock.png", false);
    if (!rock) {
        return false;
    }
    rock->setPosition(middle() + Point(-64, 82));
    getActors()->addChild(rock, 0);
    tap = addActor("tap.png", middle() + Point(309, 70));
    tap->setScale(1.5f);
    if (!addHoles()) {
        return false;
    }
    // Created last, so a non-null player tells levelTouchBegan that the whole set-up succeeded.
    player = addActor("people.png", Point());
    playerPosition(playerHole);
    return true;
}

bool GameSceneCatchMouse::addHoles() {
    for (int i = 0; i < holeCount; ++i) {
        Hole* hole = Hole::create("hole.png", false);
        if (!hole) {
            return false;
        }
        hole->setPosition(holePosition(i));
        holes.emplace_back(hole);
        getActors()->addChild(hole, 0);
    }
    return true;
}

Point GameSceneCatchMouse::holePosition(int index) const {
    // Gives two rows of three: hole 0 lies at (-270, -38) from the middle and hole 5, in column 2
    // of row 1, at (284, -193).
    return middle() + Point(277.0f * (index % 3) - 270, -38 - 155.0f * (index / 3));
}

void GameSceneCatchMouse::update(float dt) {
    sinceTouch += dt;
}

void GameSceneCatchMouse::playerPosition(int index) {
    player->setPosition(holes[index]->getPosition() + PeekOffset);
}

int GameSceneCatchMouse::randPosition() {
    // Ends only if some hole other than the man's is open, so hitHole asks haveNotClose before
    // calling.
    for (;;) {
        int index = static_cast<int>(engine::Director::get()->random().next() % holeCount);
        if (!holes[index]->getIsClosed() && index != playerHole) {
            return index;
        }
    }
}

bool GameSceneCatchMouse::haveNotClose(int index) {
    for (int i = 0; i < holeCount; ++i) {
        if (i != index && !holes[i]->getIsClosed()) {
            return true;
        }
    }
    return false;
}

void GameSceneCatchMouse::addStoneInPosition(float x, float y) {
    engine::Sprite* stone = engine::Sprite::fromFrame("bigrock.png");
    stone->setPosition(x, y);
    addChild(stone, 0);
}

void GameSceneCatchMouse::waterAction() {
    for (const auto& hole : holes) {
        engine::Sprite* water = engine::Sprite::fromFrame("bigwater.png");
        // Anchored at the bottom centre, the water rises out of the hole as it grows; its half
        // second matches the man's fall in flood.
        water->setAnchorPoint({0.5f, 0});
        water->setPosition(hole->getPosition() + Point(-3, 6));
        water->setScale(0.5f);
        getActors()->addChild(water, 0);
        water->run(engine::ScaleTo::create(0.5f, 1.0f));
    }
}

bool GameSceneCatchMouse::levelTouchBegan(engine::Touch&) {
    // A set-up that stopped short leaves nothing to play with.
    bool taken = player && sinceTouch >= TouchGap;
    // Reset for refused touches too, so the gap runs from the last try: with taps 0.15 seconds
    // apart, each one after the first is refused.
    sinceTouch = 0;
    return taken;
}

void GameSceneCatchMouse::levelTouchEnded(engine::Touch& touch) {
    if (checkTouch(touch, tap, 0, 0)) {
        flood();
        return;
    }
    if (checkTouch(touch, rock, 0, 0)) {
        rock->setIsClosed(true);
        VoiceUtil::playEffect("show.mp3", false);
    }
    for (int i = 0; i < holeCount; ++i) {
        // The man sticks out above his hole, so a touch on him counts as one on that hole.
        bool hit = checkTouch(touch, holes[i], 0, 0) || (playerIn(i) && checkTouch(touch, player, 0, 0));
        if (hit && !hitHole(i)) {
            return;
        }
    }
}

void GameSceneCatchMouse::flood() {
    // The holes fill up for half a second before the dialog; nothing more may be tapped meanwhile.
    setIsTouchAvailable(false);
    VoiceUtil::playEffect("catch_mouse_wather.mp3", false);
    VoiceUtil::playEffect("chan-jiao.mp3", false);
    waterAction();
    player->run(
        engine::Sequence::create(engine::Together::create(engine::RotateBy::create(0.5f, -80),
                                                          engine::MoveBy::create(0.5f, Point(0, -15))),
                                 engine::CallWithNode::create([this](engine::Node* node) {
                                     gameOver(node, "你怎么可以放水淹我？？？");
                                 })));
}

bool GameSceneCatchMouse::hitHole(int index) {
    Hole* hole = holes[index];
    // Leaving here keeps a hole from being sealed and counted twice.
    if (hole->getIsClosed()) {
        return false;
    }
    // Sealing comes before the checks below, so they see the new state: a rock on the man's own
    // hole drives him out while another is open, but shuts him in if his was the last.
    if (rock->getIsClosed()) {
        VoiceUtil::playEffect("catch_mouse_rock.mp3", false);
        addStoneInPosition(hole->getPositionX(), hole->getPositionY() + 41);
        hole->setIsClosed(true);
        rock->setIsClosed(false);
        // The count starts at 1 and so runs one ahead of the sealed holes: five give 6, equal to
        // holeCount, and a tap on the man wins; a sixth gives 7 and loses.
        ++closedCount;
    }
    if (haveNotClose(playerHole) && playerIn(index)) {
        VoiceUtil::playEffect("show.mp3", false);
        playerHole = randPosition();
        playerPosition(playerHole);
    } else if (closedCount == holeCount && playerIn(index)) {
        VoiceUtil::playEffect("show.mp3", false);
        VoiceUtil::playEffect("jian-xiao.mp3", false);
        setIsTouchAvailable(false);
        gameWin(nullptr, "我终于抓到你了！！！");
        return false;
    } else if (closedCount > holeCount && playerIn(index)) {
        VoiceUtil::playEffect("chan-jiao.mp3", false);
        player->setVisible(false);
        setIsTouchAvailable(false);
        gameOver(nullptr, "全堵死了，给条活路啊！");
    }
    return true;
}
