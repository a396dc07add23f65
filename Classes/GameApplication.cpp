#include "GameApplication.h"

#include "GameConfig.h"
#include "LanguageSetting.h"
#include "LevelControler.h"
#include "MainScene.h"
#include "VoiceUtil.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/FrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureParts.h"
#include "engine/scene/Scene.h"

using engine::Director;

GameApplication::~GameApplication() = default;

bool GameApplication::onLaunch() {
    Director* director = Director::get();
    director->setDesignResolution(1340, 640);
    // The panel's buttons need about 730 points side by side; no screen is narrower than 4:3, and a window
    // shaped narrower shows a 4:3 layout between bars rather than lose a button off its edge.
    director->setNarrowestLayout(640.0f * 4 / 3);
    director->setFrameInterval(1.0 / 60);
    LanguageSetting::applyAtLaunch(systemLocale_, forcedLanguage_);
    VoiceUtil::loadEffect("common_click.mp3");
    VoiceUtil::loadEffect("common_ failure.mp3");
    VoiceUtil::loadEffect("common_win.mp3");
    for (const char* sheet :
         {"UIResoure2.plist", "level_image.plist", "level_scene.plist", "aboutscene.plist"}) {
        engine::FrameCache::shared().addSheet(sheet);
    }
    // The buttons, panel and dialogs of every screen: entering a level never waits for them. It is copied
    // frame by frame as screens draw them, and its two full-screen backgrounds go with the start and final
    // screens, the only ones that draw them.
    if (engine::Texture* common = engine::TextureCache::shared().get("UIResoure2.png")) {
        common->setShownEverywhere(true);
        common->setParts(engine::TextureParts::ofFrames(common->width(), common->height(),
                                                        engine::FrameCache::shared().areasOn(*common)));
    }
    engine::Scene* first =
        hasStartLevel_ ? LevelControler::shareControler()->getSceneByTag(startLevel_) : MainScene::scene();
    director->startWith(first);
    return true;
}

void GameApplication::onBackground() {
    Director* director = Director::get();
    director->stopFrames();
    if (director->audio().isMusicPlaying()) {
        director->audio().pauseMusic();
    }
    director->audio().pauseAllEffects();
    GameConfig* config = GameConfig::shareConfig();
    if (config->getStrangerDied()) {
        config->setEnterBackground(true);
    }
}

void GameApplication::onForeground() {
    Director* director = Director::get();
    director->startFrames();
    GameConfig* config = GameConfig::shareConfig();
    if (config->getIsPause()) {
        director->pause();
        config->setIsPause(true);
        VoiceUtil::silenceAll();
    } else if (config->getIsMute4Effect() || config->getIsMute4BackgroundMusic()) {
        config->setSoundMuted(true);
        VoiceUtil::silenceAll();
    } else {
        config->setSoundMuted(false);
        director->resume();
        config->setIsPause(false);
        VoiceUtil::resumeBackgroundMusic();
        VoiceUtil::resumeAllEffect();
    }
}
