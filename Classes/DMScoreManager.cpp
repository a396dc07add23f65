#include "DMScoreManager.h"

#include "GameConfig.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsTransaction.h"

#include <algorithm>

DMScoreManager* DMScoreManager::shareDMScoreManager() {
    static DMScoreManager manager;
    return &manager;
}

void DMScoreManager::updata(int total) {
    // A count of points earned is never below zero: taken as the paid total, -2147483648 would make the
    // next report of 0 pay two billion coins.
    if (total < 0) {
        engine::Log::warning(engine::Log::format("offer-wall total %d is no total; ignored", total));
        return;
    }
    GameConfig* config = GameConfig::shareConfig();
    // The coins and the total they pay for are saved together, or a kill between them pays twice.
    engine::SettingsTransaction change(engine::Director::get()->settings());
    // One stored before negative totals were refused counts as nothing paid.
    int paid = std::max(config->getDMScore(), 0);
    // Saturating, so that totals near the int limits never wrap into a bogus gain.
    int gain = GameConfig::saturatingSubtract(total, paid);
    if (gain > 0) {
        config->addScore(gain);
        engine::Log::info(engine::Log::format("通过了积分墙获得了%d金币的奖励！", gain));
    }
    config->setDMScore(total);
}
