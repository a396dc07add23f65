#include "SolutionReplay.h"

#include "GameConfig.h"
#include "GameEvents.h"
#include "GameScene.h"
#include "GhostFinger.h"
#include "JniUtil.h"
#include "LevelControler.h"
#include "VoiceUtil.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Random48.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Scene.h"

using engine::Director;

namespace {
constexpr int GhostZ = 5000;

GameScene* levelIn(engine::Scene* scene) {
    if (!scene) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* level = dynamic_cast<GameScene*>(child)) {
            return level;
        }
    }
    return nullptr;
}

engine::Scene* freshLevel(int levelTag) {
    return LevelControler::shareControler()->getSceneByTag(levelTag);
}
} // namespace

bool SolutionReplay::isPlaying() {
    return dynamic_cast<SolutionReplay*>(Director::get()->feed()) != nullptr;
}

bool SolutionReplay::start(int levelTag) {
    GameScene* running = levelIn(Director::get()->currentScene());
    if (!running || running->getLevelTag() != levelTag || isPlaying()) {
        engine::Log::warning("no solution shown: level " + std::to_string(levelTag) + " is not being played");
        return false;
    }
    std::optional<Solution> solution = Solution::forLevel(levelTag);
    if (!solution) {
        return false;
    }
    JniUtil::holdMessages(true);
    Director::get()->settings().holdChanges();
    // A plain scene for one frame, so that the level leaving draws nothing from the seed of the show.
    Director::get()->switchTo(engine::Scene::create());
    Director::get()->playFeed(std::make_unique<SolutionReplay>(levelTag, std::move(*solution)));
    GameEvents::replayStarted(levelTag);
    return true;
}

SolutionReplay::SolutionReplay(int levelTag, Solution solution)
    : levelTag_(levelTag), solution_(std::move(solution)),
      frames_(solution_.commands(), [] { return Director::get()->clock().localTime(); }),
      playerSeed_(Director::get()->random().seedOverride()) {}

SolutionReplay::~SolutionReplay() {
    if (stage_ != Stage::Over) {
        // Torn down with the director: whatever comes next must not inherit the show's terms.
        JniUtil::holdMessages(false);
        Director::get()->settings().releaseChanges();
        Director::get()->random().setSeedOverride(playerSeed_);
    }
}

GameScene* SolutionReplay::level() const {
    return dynamic_cast<GameScene*>(levelLayer_.get());
}

bool SolutionReplay::nextFrame() {
    switch (stage_) {
    case Stage::Curtain:
        buildLevel();
        break;
    case Stage::Playing:
        playFrame();
        break;
    case Stage::Holding:
        hold();
        break;
    case Stage::Over:
        break;
    }
    return stage_ != Stage::Over;
}

// Built as the runner builds a level it starts on: on the solution's seed, entered before its first frame.
void SolutionReplay::buildLevel() {
    Director::get()->random().setSeedOverride(solution_.seed() ? solution_.seed() : playerSeed_);
    engine::Scene* scene = freshLevel(levelTag_);
    GameScene* replayed = levelIn(scene);
    if (!replayed) {
        giveBack();
        return;
    }
    replayed->setReplay(true);
    levelLayer_ = replayed;
    ghost_ = GhostFinger::create();
    ghost_->setPosition(engine::Director::get()->visibleSize().width / 2, -200);
    scene->addChild(ghost_.get(), GhostZ);
    Director::get()->switchTo(scene);
    stage_ = Stage::Playing;
}

void SolutionReplay::playFrame() {
    ScriptFrames::Frame frame;
    bool more = frames_.next(frame);
    for (const ScriptFrames::Input& input : frame) {
        apply(input);
        if (stage_ == Stage::Over) {
            return;
        }
    }
    if (auto target = frames_.nextTouchPoint()) {
        ghost_->driftTowards(*target);
    }
    ghost_->frameDone();
    // Once the level is decided the show stops playing: the won dialog's items are not the solution's.
    GameScene* replayed = level();
    if (!more || (replayed && replayed->isDecided())) {
        stage_ = Stage::Holding;
    }
}

// The last input may come well before the end: the level's closing animation plays out first, and the
// dialog it ends with stays a moment for the player to read.
void SolutionReplay::hold() {
    GameScene* replayed = level();
    if (replayed && !replayed->isDecided() && undecidedLeft_-- > 0) {
        return;
    }
    if (--holdLeft_ <= 0) {
        giveBack();
    }
}

void SolutionReplay::apply(const ScriptFrames::Input& input) {
    using Kind = ScriptFrames::Input::Kind;
    Director* director = Director::get();
    switch (input.kind) {
    case Kind::Began:
        director->queueTouchBegan(touchId_, input.at);
        ghost_->press(input.at);
        break;
    case Kind::Moved:
        director->queueTouchMoved(touchId_, input.at);
        ghost_->drag(input.at);
        break;
    case Kind::Ended:
    case Kind::Cancelled:
        input.kind == Kind::Ended ? director->queueTouchEnded(touchId_, input.at)
                                  : director->queueTouchCancelled(touchId_, input.at);
        ghost_->lift(input.at);
        ++touchId_;
        break;
    case Kind::BackKey:
        director->queueBackKey();
        ghost_->showSign(GhostFinger::Sign::BackKey);
        break;
    case Kind::MenuKey:
        director->queueMenuKey();
        ghost_->showSign(GhostFinger::Sign::MenuKey);
        break;
    case Kind::Tilt: {
        engine::Acceleration sample = input.motion;
        sample.timestamp = director->totalTime();
        director->queueAcceleration(sample);
        ghost_->showSign(GhostFinger::Sign::Tilt);
        break;
    }
    case Kind::Background:
        ghost_->showSign(GhostFinger::Sign::Away);
        engine::Application::current()->onBackground();
        break;
    case Kind::Foreground:
        engine::Application::current()->onForeground();
        break;
    }
}

void SolutionReplay::interrupted() {
    if (stage_ != Stage::Over) {
        giveBack();
    }
}

void SolutionReplay::giveBack() {
    GameScene* replayed = level();
    bool won = replayed && replayed->getPGameWin() != nullptr;
    stage_ = Stage::Over;
    JniUtil::holdMessages(false);
    Director::get()->settings().releaseChanges();
    Director::get()->random().setSeedOverride(playerSeed_);
    // The won dialog leaves effects paused and a paused level leaves the director so; the level given back
    // starts as any level does.
    VoiceUtil::stopAllEffect();
    GameConfig::shareConfig()->setIsPause(false);
    Director::get()->resume();
    GameEvents::replayStopped(levelTag_, won);
    Director::get()->switchTo(freshLevel(levelTag_));
    Director::get()->stopFeed();
}
