/*
 * Plays a race for a knife between the master, who waits for a touch, and the stranger, who sets
 * off at once. While it lasts, update compares their boxes every frame and moves each from walking
 * to stooping, armed or dead. A stab stops update, and timed callbacks carry the scene to its end.
 * If the master wins the fight, policeMove decides the level by the flag in GameConfig that tells
 * whether the app went to the background. Showing a hint halts the action, and resumGame rebuilds
 * it from the two states.
 */
#include "levels/GameScenePKWithKnife.h"

#include "GameConfig.h"
#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Call.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"

#include <cmath>

using engine::Point;
using engine::Rect;

namespace {
constexpr float WalkSpeed = 143;
constexpr float HintPause = 5.0f;
// Time from the stab to the check in policeMove. It must outlast the stranger's death frames,
// because policeMove may use the talk sprite that is created when they end.
constexpr float PoliceDelay = 3.2f;
constexpr float EndDelay = 2.0f;

Point middleOf(const Rect& box) {
    return {box.midX(), box.midY()};
}
} // namespace

GameScenePKWithKnife* GameScenePKWithKnife::create() {
    return engine::makeAutoreleased<GameScenePKWithKnife>();
}

bool GameScenePKWithKnife::init() {
    if (!initWithTextureName("Knife_Texture")) {
        return false;
    }
    setLevelTag(21);
    // A trip to the background made in an earlier attempt must not carry over.
    GameConfig::shareConfig()->setEnterBackground(false);
    // strangerCallFunc sets this flag, so a new attempt has to start with it cleared.
    GameConfig::shareConfig()->setStrangerDied(false);
    return true;
}

bool GameScenePKWithKnife::initScene() {
    // The engine holds the volume to its 0..1 range.
    startMusic("PK_With_Knife_BG.mp3", 2.0f);
    getMessages().push_back("刺死敌人!");
    getMessages().push_back("但不要眼睁睁\n的见证杀人的过程！");
    getMessages().push_back("刺死敌人后,退到后台，\n再进来，就行咯。");
    // Taken after the last hint is added, as pauseForHint treats any other size as a hint having
    // been used.
    hintCount = static_cast<int>(getMessages().size());
    addActor("Master_bg.png", middle());
    // The knife comes first: strangerAnimation, called below, reads its box to find where to walk.
    knife = engine::Sprite::fromFrame("knife.png");
    knife->setPosition(middle() + Point(-40, -239));
    knife->setScale(0.8f);
    addChild(knife);
    masterState = Standing;
    master = addActor("Master_Normal.png", middle() + Point(-311, -85));
    police = addActor("policeman_1.png", Point());
    // Waits out of sight beyond the left edge, one full width to the left of it.
    police->setPosition(-police->getContentSize().width, winSize().height / 2 - 150);
    stranger = addActor("man_Work_1.png", middle() + Point(321, -131));
    strangerAnimation();
    VoiceUtil::playEffect("runafter_run.mp3", true);
    startUpdate();
    return true;
}

void GameScenePKWithKnife::levelTouchEnded(engine::Touch&) {
    // Just the first touch counts, since no later step returns him to Standing.
    if (masterState == Standing) {
        walkingAnimation();
    }
}

float GameScenePKWithKnife::costTime(engine::Node* a, engine::Node* b) {
    // Horizontal distance alone, in either direction. The stranger starts 361 from the knife,
    // about 2.5 seconds; the master starts 271 away, about 1.9 seconds.
    return std::fabs(b->getPositionX() - a->getPositionX()) / WalkSpeed;
}

void GameScenePKWithKnife::changeImage(engine::Sprite* sprite, const char* frameName) {
    sprite->setFrameByName(frameName);
}

void GameScenePKWithKnife::walkingAnimation() {
    master->stopAllActions();
    masterState = Walking;
    // He heads for the knife's left edge at his own height, and the stranger for its right edge.
    // Neither arrival is awaited: checkKnifeReached reacts as soon as a box covers the knife's
    // middle.
    Point target(knife->boundingBox().minX(), master->getPositionY());
    master->run(engine::Together::create(
        Utils::createFramesAnimate(0.34f, 0.34f, 100, {"Master_Work_1.png", "Master_Work_2.png"}),
        engine::MoveTo::create(costTime(knife, master), target)));
}

void GameScenePKWithKnife::strangerAnimation() {
    strangerState = Walking;
    stranger->stopAllActions();
    Point target(knife->boundingBox().maxX(), stranger->getPositionY());
    stranger->run(engine::Together::create(
        Utils::createFramesAnimate(0.25f, 0.25f, 100, {"man_Work_1.png", "man_Work_2.png"}),
        engine::MoveTo::create(costTime(knife, stranger), target)));
}

void GameScenePKWithKnife::update(float) {
    pauseForHint();
    // Relies on the order of the state values: past Walking the master has the knife or is picking
    // it up, so the stranger can neither reach for it nor stab.
    if (masterState > Walking) {
        checkMasterStabs();
    } else {
        checkKnifeReached();
        checkStrangerStabs();
    }
}

void GameScenePKWithKnife::pauseForHint() {
    if (static_cast<int>(getMessages().size()) == hintCount) {
        return;
    }
    // Repeated every frame until resumGame stores the new count, so anything a touch or a check in
    // update starts during the hint is halted too.
    stranger->stopAllActions();
    master->stopAllActions();
    police->stopAllActions();
    VoiceUtil::pauseBackgroundMusic();
    VoiceUtil::pauseAllEffect();
    // Already pending after the first frame: the pause is counted from the hint.
    scheduleOnce(
        "resumGame", [this](float) { resumGame(); }, HintPause);
}

void GameScenePKWithKnife::checkMasterStabs() {
    // The stranger's middle must be inside the master's box; touching edges are not enough. While
    // stooping he gets this far but is not yet armed.
    if (!master->boundingBox().contains(middleOf(stranger->boundingBox())) || masterState != Armed) {
        return;
    }
    VoiceUtil::playEffect("PK_With_Knife_died.mp3", false);
    master->stopAllActions();
    // The repeated frame holds the stab for a while before the last picture.
    master->run(Utils::createFramesAnimate(0.25f, 0.25f, 1,
                                           {"Master_Knife_3.png", "Master_Knife_3.png", "Master_Knife_3.png",
                                            "Master_Knife_3.png", "Master_Imprision.png"}));
    strangerDiedAnimation();
    // The boxes still overlap after the stab, so without this the next frame would stab again.
    // masterState stays Armed, which over() relies on.
    stopUpdate();
    scheduleOnce(
        "policeMove", [this](float) { policeMove(); }, PoliceDelay);
}

void GameScenePKWithKnife::checkKnifeReached() {
    Point knifeMiddle = middleOf(knife->boundingBox());
    // The master is tested first, so he gets the knife if both reach it in the same frame.
    if (master->boundingBox().contains(knifeMiddle) && masterState == Walking) {
        masterStoopKnifeAnimatioin();
    } else if (stranger->boundingBox().contains(knifeMiddle) && strangerState == Walking) {
        strangerStoopKnifeAnimatioin();
    }
}

void GameScenePKWithKnife::checkStrangerStabs() {
    if (!stranger->boundingBox().contains(middleOf(master->boundingBox())) || strangerState != Armed) {
        return;
    }
    VoiceUtil::playEffect("PK_With_Knife_died.mp3", false);
    stranger->stopAllActions();
    diedAnimation();
    stopUpdate();
}

void GameScenePKWithKnife::masterStoopKnifeAnimatioin() {
    master->stopAllActions();
    // Too late: he stands where he is and waits.
    if (!knife->isVisible() || strangerState == Stooping) {
        // His state remains Walking, which keeps update on the branch that looks for the
        // stranger's stab.
        changeImage(master, "Master_Normal.png");
        return;
    }
    masterState = Stooping;
    master->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.25f, 0.25f, 1,
                                   {"Master_Stoop_1.png", "Master_Stoop_2.png", "Master_Stoop_3.png"}),
        engine::Call::create([this] { masterWithKnifeAnimation(); })));
}

void GameScenePKWithKnife::strangerStoopKnifeAnimatioin() {
    stranger->stopAllActions();
    if (!knife->isVisible() || masterState == Stooping) {
        changeImage(stranger, "man_Work_1.png");
        return;
    }
    strangerState = Stooping;
    stranger->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.25f, 0.25f, 1,
                                   {"man_Stoop_1.png", "man_Stoop_2.png", "man_Stoop_3.png"}),
        engine::Call::create([this] { strangerWithKnifeAnimation(); })));
}

void GameScenePKWithKnife::masterWithKnifeAnimation() {
    masterState = Armed;
    knife->setVisible(false);
    Utils::playAnimation(master, 0.25f, 0.25f, -1, {"Master_Knife_1.png", "Master_Knife_2.png"});
    // Aims past the stranger's middle to his far edge, so the boxes overlap enough for
    // checkMasterStabs on the way. The target is fixed here and does not follow him.
    Point target(stranger->boundingBox().maxX(), master->getPositionY());
    master->run(engine::MoveTo::create(costTime(master, stranger), target));
}

void GameScenePKWithKnife::strangerWithKnifeAnimation() {
    stranger->stopAllActions();
    strangerState = Armed;
    knife->setVisible(false);
    Utils::playAnimation(stranger, 0.25f, 0.25f, -1, {"man_Knife_1.png", "man_Knife_2.png"});
    Point target(master->boundingBox().midX(), stranger->getPositionY());
    stranger->run(engine::MoveTo::create(costTime(master, stranger), target));
}

void GameScenePKWithKnife::diedAnimation() {
    master->stopAllActions();
    masterState = Dead;
    master->run(Utils::createFramesAnimate(0.4f, 0.3f, 1, {"Master_Died_1.png", "Master_Died_2.png"}));
    // Also ends the looping footsteps started in initScene, before the cry is played.
    VoiceUtil::stopAllEffect();
    VoiceUtil::playEffect("PK_With_Knife_stranger.mp3", false);
    scheduleOnce(
        "over", [this](float) { over(); }, EndDelay);
}

void GameScenePKWithKnife::strangerDiedAnimation() {
    stranger->stopAllActions();
    strangerState = Dead;
    VoiceUtil::stopAllEffect();
    VoiceUtil::playEffect("PK_With_Knife_master.mp3", false);
    stranger->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.4f, 0.3f, 1, {"man_Died_1.png", "man_Died_2.png", "man_Died_3.png"}),
        engine::Call::create([this] { strangerCallFunc(); })));
}

void GameScenePKWithKnife::strangerCallFunc() {
    talk = addActor("talk.png", master->getPosition() + Point(master->getContentSize().width / 2 + 50, 90));
    // From now on leaving the app counts.
    GameConfig::shareConfig()->setStrangerDied(true);
}

void GameScenePKWithKnife::policeMove() {
    // Looked at once, 3.2 seconds after the stab; leaving the app later no longer changes the
    // outcome.
    if (GameConfig::shareConfig()->getEnterBackground()) {
        talk->setVisible(false);
        changeImage(master, "Master_Knife_4.png");
        scheduleOnce(
            "win", [this](float) { win(); }, EndDelay);
    } else {
        policeAnimation();
    }
}

void GameScenePKWithKnife::policeAnimation() {
    police->stopAllActions();
    VoiceUtil::playEffect("PK_With_Knife_police.mp3", false);
    Utils::playAnimation(police, 0.4f, 0.4f, -1, {"policeman_1.png", "policeman_2.png"});
    // Stops him overlapping the master by 40. With the master's left edge at 200 and a policeman
    // 100 wide, his centre goes to 190 and his right edge to 240.
    Point target(master->boundingBox().minX() - police->getContentSize().width / 2 + 40,
                 police->getPositionY());
    police->run(engine::Sequence::create(engine::MoveTo::create(1.5f, target),
                                         engine::Call::create([this] { policeStopAnimation(); })));
}

void GameScenePKWithKnife::policeStopAnimation() {
    // The walking frames repeat without end and would replace the standing picture set next.
    police->stopAllActions();
    changeImage(police, "policeman_3.png");
    changeImage(master, "Master_Imprision.png");
    scheduleOnce(
        "over", [this](float) { over(); }, EndDelay);
}

void GameScenePKWithKnife::over() {
    // After an arrest the master is still Armed, after losing the fight he is Dead; the state
    // alone picks the text.
    if (masterState == Armed) {
        gameOver(nullptr, "皇家饭其实也蛮好的!");
    } else if (masterState == Dead) {
        gameOver(nullptr, "Morvane欢迎您!");
    }
}

void GameScenePKWithKnife::win() {
    gameWin(nullptr, "哈哈，姜还是老的辣!");
}

void GameScenePKWithKnife::resumGame() {
    // Must be updated, or pauseForHint would halt everything again on the next frame.
    hintCount = static_cast<int>(getMessages().size());
    VoiceUtil::resumeBackgroundMusic();
    VoiceUtil::resumeAllEffect();
    // Stopped actions are gone, so each is built anew from the state. Walks take their time from
    // the present position: 143 left to go means one second. A master still Standing gets nothing
    // and waits for his touch.
    if (masterState == Walking) {
        walkingAnimation();
    } else if (masterState == Stooping || masterState == Armed) {
        // A stoop cut short by the hint is not replayed; he takes the knife straight away.
        masterWithKnifeAnimation();
    } else if (masterState == Dead) {
        diedAnimation();
    }
    if (strangerState == Walking) {
        strangerAnimation();
    } else if (strangerState == Stooping || strangerState == Armed) {
        strangerWithKnifeAnimation();
    } else if (strangerState == Dead) {
        strangerDiedAnimation();
    }
}
