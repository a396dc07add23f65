#pragma once

#include "engine/platform/ResourcePaths.h"

#include <memory>

namespace engine {

class AudioEngine;
class MessageBox;
class Random48;
class SettingsStore;
class WallClock;
class WritableDir;

// The platform services the engine hands out, picked once at start-up (real or quiet ones).
struct Services {
    std::unique_ptr<AudioEngine> audio;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Random48> random;
    std::unique_ptr<WallClock> clock;
    std::unique_ptr<MessageBox> messageBox;
    std::unique_ptr<WritableDir> writableDir;
    ResourcePaths resources;
    Services();
    ~Services();
    Services(Services&&) noexcept;
    Services& operator=(Services&&) noexcept;

    // The writable folder (dataDir, or the per-user one when empty), made when missing, and the settings
    // store opened in it: the same for every program, so that a named folder keeps its settings.
    void openData(const std::string& dataDir);
};

} // namespace engine
