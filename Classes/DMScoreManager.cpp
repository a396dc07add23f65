#include "DMScoreManager.h"

#include "GameConfig.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsTransaction.h"

DMScoreManager* DMScoreManager::shareDMScoreManager() {
    static DMScoreManager manager;
    return &manager;
}

void DMScoreManager::updata(int total) {
    GameConfig* config = GameConfig::shareConfig();
    // The coins and the total they pay for are saved together, or a kill between them pays twice.
    engine::SettingsTransaction change(engine::Director::get()->settings());
    int paid = config->getDMScore();
    // Saturating, so that totals near the int limits never wrap into a bogus gain.
    int gain = GameConfig::saturatingSubtract(total, paid);
    if (gain > 0) {
        config->addScore(gain);
        engine::Log::info(engine::Log::format("通过了积分墙获得了%d金币的奖励！", gain));
    }
    config->setDMScore(total);
}
