/*
 * Sets up the writable directory and then the settings kept in it; settings->open takes the path
 * that writableDir ends up with, so the directory must be chosen first.
 */
#include "engine/app/Services.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Random48.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/WritableDir.h"

namespace engine {

Services::Services() = default;
Services::~Services() = default;
Services::Services(Services&&) noexcept = default;
Services& Services::operator=(Services&&) noexcept = default;

void Services::openData(const std::string& dataDir) {
    writableDir = std::make_unique<WritableDir>();
    // An empty dataDir leaves the new WritableDir's own path in force.
    if (!dataDir.empty()) {
        writableDir->setPath(dataDir);
    }
    settings = std::make_unique<SettingsStore>();
    settings->open(writableDir->path());
}

} // namespace engine
