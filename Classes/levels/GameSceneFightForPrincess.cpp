/*
 * Plays a scene whose outcome depends on where the player taps. On the winning path each step
 * leads to the next from the end of an action sequence: wink, flying heart and blush, then, after
 * a second tap, sparks, CallFallInLove and WinTheGame. On the losing path startCharge sends the
 * boxer walking, tick1 notices that the bodies meet, and FighterHit leads through ActorDie to
 * gameOver. Action tags tell the touch handler what is still running, while hasWinked, isInLove,
 * isHit and the marks on the men record what has already happened.
 */
#include "levels/GameSceneFightForPrincess.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Forever.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"

using engine::Point;

namespace {
// Both eyes sit this share of the boxer's height above their man's centre.
constexpr float EyeHeight = 0.33f;
constexpr float FrameTime = 0.3f;
constexpr float BlushTime = 0.2f;
// The narrowed boxes keep the middle 60 % of each man's width.
constexpr float BodyInset = 0.2f;

// Hands the action back so that it can be tagged inside a run call; actionWithTag then finds it
// for as long as it runs.
engine::FiniteAction* tagged(engine::FiniteAction* action, int tag) {
    action->setTag(tag);
    return action;
}
} // namespace

GameSceneFightForPrincess* GameSceneFightForPrincess::create() {
    return engine::makeAutoreleased<GameSceneFightForPrincess>();
}

bool GameSceneFightForPrincess::init() {
    if (!initWithTextureName("fightInToLove")) {
        return false;
    }
    setLevelTag(10);
    setIsTouchAvailable(true);
    return true;
}

engine::Point GameSceneFightForPrincess::messagePlace() const {
    // Over the banner at the bottom right, below both men's faces and beside the title.
    return {winSize().width - 210, 100};
}

bool GameSceneFightForPrincess::initScene() {
    getMessages().push_back("让他们相爱。");
    getMessages().push_back("让他们放电。\n");
    getMessages().push_back("先点击主角的眼睛\n再点击Grumsk的眼睛");
    startMusic("fighter_BG.mp3");
    addBackground();
    setlbFight(addActor("they are fighting.png", middle() + Point(0, 195)));
    setactor(addActor("hero.png", middle() + Point(-228, 0)));
    setfighter(addActor("bad.png", middle() + Point(250, 0)));
    // The offset comes from the boxer's height for both eyes.
    Point eyeRise(0, EyeHeight * fighter->getContentSize().height);
    setfightEye(addActor("love03.png", fighter->getPosition() + eyeRise));
    // Zero opacity draws nothing, but the eye stays in place as a touch target and as the end
    // point of the heart's flight.
    fightEye->setOpacity(0);
    setactorEye(addActor("love03.png", actor->getPosition() + eyeRise));
    actorEye->setOpacity(0);
    setheart(addActor("love03.png", actorEye->getPosition()));
    heart->setVisible(false);
    setelectricity(addActor("light 1.png", Point(winSize().width / 2, actorEye->getPositionY())));
    electricity->setVisible(false);
    // The interval is far shorter than a frame, so the collision check is due on each update
    // rather than at a slower beat.
    schedule(
        "tick1", [this](float dt) { tick1(dt); }, 0.000001f);
    VoiceUtil::playEffect("fight_dang.mp3", false);
    return true;
}

void GameSceneFightForPrincess::addBackground() {
    addActor("bground.png", middle());
}

// The user data serves as a flag: the pointer value set by mark is not followed, it just has to
// differ from null.
bool GameSceneFightForPrincess::isMarked(const engine::Node* man) {
    return man->getUserData() != nullptr;
}

void GameSceneFightForPrincess::mark(engine::Node* man) {
    man->setUserData(reinterpret_cast<void*>(1));
}

bool GameSceneFightForPrincess::fighterBusy() const {
    return fighter->actionWithTag(FighterBlushing) || fighter->actionWithTag(FighterWalking);
}

// The winning tap counts only after the heart has landed and the blush has ended. hasWinked is
// needed because at the start, too, neither action is running. The heart's sequence starts the
// blush from its own last step, so no gap opens between the two.
bool GameSceneFightForPrincess::eyeOfFighterAnswers() const {
    return !heart->actionWithTag(HeartFlying) && !fighterBusy() && hasWinked;
}

bool GameSceneFightForPrincess::levelTouchBegan(engine::Touch& touch) {
    // The eyes are tested before the bodies; in the reverse order a tap on an eye would start the
    // charge.
    if (eyeOfFighterAnswers() && checkTouch(touch, fightEye, 0, 0)) {
        return touchFighterEye();
    }
    if (!fighterBusy() && checkTouch(touch, actorEye, 0, 0)) {
        return touchActorEye();
    }
    // While the heart flies or the boxer blushes, a tap on a body does nothing; once the blush is
    // over it can start the charge again.
    if (fighter->actionWithTag(FighterBlushing) || heart->actionWithTag(HeartFlying)) {
        return true;
    }
    // The eyes lie on the men's bodies: a tap on the boxer's eye before the wink lands here.
    if (checkTouch(touch, actor, 0, 0) || checkTouch(touch, fighter, 0, 0)) {
        startCharge();
    }
    return true;
}

bool GameSceneFightForPrincess::touchFighterEye() {
    if (isMarked(fighter)) {
        return false;
    }
    VoiceUtil::playEffect("fight_electricity.mp3", false);
    electricity->setVisible(true);
    electricity->run(
        tagged(engine::Sequence::create(
                   Utils::createFramesAnimate(FrameTime, FrameTime, 3, {"light01.png", "light02.png"}),
                   engine::Call::create([this] { CallFallInLove(); })),
               SparksFlying));
    mark(fighter);
    // Set before the sparks end, so tick1 stops checking at once; with touch off as well, no
    // charge can begin under them.
    isInLove = true;
    setIsTouchAvailable(false);
    return true;
}

// The mark makes the wink a once-only move: later taps on this eye return false here and do not
// start a charge.
bool GameSceneFightForPrincess::touchActorEye() {
    if (isMarked(actor)) {
        return false;
    }
    VoiceUtil::playEffect("fight_heartfly.mp3", false);
    hasWinked = true;
    heart->setVisible(true);
    actor->run(tagged(Utils::createFramesAnimate(FrameTime, FrameTime, 1, {"hero04.png"}), ActorWinking));
    heart->run(tagged(engine::Sequence::create(engine::MoveTo::create(1, fightEye->getPosition()),
                                               engine::Call::create([this] { CallHeartDisappear(); })),
                      HeartFlying));
    mark(actor);
    return true;
}

// The walking frames and the movement run as two actions side by side, so the steps repeat while
// the boxer travels. The men start 228 + 250 = 478 units apart and the move lasts one second, so
// he covers 478 units a second until tick1 halts him. Nothing in this class turns touch on again
// afterwards, so a charge cannot be called off.
void GameSceneFightForPrincess::startCharge() {
    setIsTouchAvailable(false);
    actor->stopAllActions();
    fighter->stopAllActions();
    engine::Action* walk = engine::Forever::create(Utils::createFramesAnimate(
        FrameTime, FrameTime, 1, {"bad01.png", "bad03.png", "bad05.png", "bad06.png"}));
    walk->setTag(FighterWalking);
    fighter->run(walk);
    fighter->run(engine::MoveTo::create(1, actor->getPosition()));
    VoiceUtil::playEffect("fight_kingwalk.mp3", false);
}

void GameSceneFightForPrincess::CallHeartDisappear() {
    heart->setVisible(false);
    fighter->run(tagged(Utils::createFramesAnimate(BlushTime, BlushTime, 3, {"bad07.png", "bad08.png"}),
                        FighterBlushing));
}

// Runs as the last step of the sparks' own sequence, which it stops along with the sprite's other
// actions. bigLove grows from 0.2 to 0.6 in one second and lbLove takes one second too, so both
// have finished growing when WinTheGame follows after three.
void GameSceneFightForPrincess::CallFallInLove() {
    electricity->stopAllActions();
    electricity->setVisible(false);
    VoiceUtil::playEffect("fight_waou.mp3", false);
    Utils::playAnimation(fighter, FrameTime, FrameTime, -1, {"bad09.png", "bad10.png"});
    Utils::playAnimation(actor, FrameTime, FrameTime, -1, {"hero05.png", "hero06.png"});
    scheduleOnce(
        "WinTheGame", [this](float) { WinTheGame(); }, 3);
    bigLove = addActor("biglove.png", middle());
    bigLove->setScale(0.2f);
    bigLove->run(engine::ScaleTo::create(1, 0.6f));
    setlbLove(addActor("they are fall in love.png", middle() + Point(0, -150)));
    lbLove->run(engine::ScaleTo::create(1, 1.3f));
}

void GameSceneFightForPrincess::WinTheGame() {
    bigLove->stopAllActions();
    lbLove->stopAllActions();
    // The action runs on the level itself, so the node handed to gameWin is this scene.
    run(engine::CallWithNode::create(
        [this](engine::Node* node) { gameWin(node, "基佬都来谈恋爱!\n谈到世界充满爱!"); }));
}

// Watches for contact until the fight is settled either way. Each box keeps 0.6 of its width, so
// two men who are both 200 wide meet when their centres are 120 apart instead of 200, which brings
// the boxer close before he punches.
void GameSceneFightForPrincess::tick1(float) {
    if (isHit || isInLove) {
        return;
    }
    engine::Rect actorBody = Utils::shrinkRect(Utils::boxOf(actor), BodyInset, 0);
    engine::Rect fighterBody = Utils::shrinkRect(Utils::boxOf(fighter), BodyInset, 0);
    if (!Utils::boxesMeet(actorBody, fighterBody)) {
        return;
    }
    isHit = true;
    // Both men are stopped before FighterHit starts the punch. The other way round, stopAllActions
    // would remove the punch and ActorDie would not be reached.
    actor->stopAllActions();
    fighter->stopAllActions();
    FighterHit();
    setIsTouchAvailable(false);
}

void GameSceneFightForPrincess::FighterHit() {
    if (fighter->actionWithTag(FighterPunching)) {
        return;
    }
    fighter->run(tagged(engine::Sequence::create(
                            Utils::createFramesAnimate(FrameTime, FrameTime, 1, {"bad03.png", "bad04.png"}),
                            engine::Call::create([this] { ActorDie(); })),
                        FighterPunching));
}

// The landing point is worked out before the fall: same x, 150 lower. The sequence fixes the
// order: falling frames, a drop of 0.2 seconds, the cry, then gameOver, which thus waits until the
// hero is down. The tag test ignores a second call while he is falling.
void GameSceneFightForPrincess::ActorDie() {
    if (actor->actionWithTag(ActorFalling)) {
        return;
    }
    VoiceUtil::playEffect("fight_bumb2.mp3", false);
    Point floor(actor->getPositionX(), actor->getPositionY() - 150);
    actor->run(tagged(
        engine::Sequence::create(
            Utils::createFramesAnimate(FrameTime, FrameTime, 1, {"hero01.png", "hero02.png", "hero03.png"}),
            engine::MoveTo::create(0.2f, floor), engine::Call::create([this] { ActorScreem(); }),
            engine::CallWithNode::create([this](engine::Node* node) { gameOver(node, "一拳就被KO了！"); })),
        ActorFalling));
}

void GameSceneFightForPrincess::ActorScreem() {
    VoiceUtil::playEffect("runafter_dogbitman.mp3", false);
}
