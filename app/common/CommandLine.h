#pragma once

#include "engine/base/Language.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

// The options of the wobblix program, for the desktop game and the headless runner.
struct CommandLine {
    bool headless = false;
    std::string script;
    std::string dataDir;
    int surfaceWidth = 1340;
    int surfaceHeight = 640;
    std::optional<long> seed;
    std::optional<std::tm> clock;
    // "--seed now" and "--clock now": the time decides, as in the desktop game, even in a headless run.
    bool seedNow = false;
    bool clockNow = false;
    int level = -1;
    std::optional<int> offerWall;
    std::optional<std::string> moreVersions;
    bool shareSucceeds = false;
    std::optional<engine::Language::Code> language;
    bool demo = false;
    // The desktop game ends after presenting this many frames, telling each on standard output: what a
    // launch benchmark waits for. 0: it runs until closed.
    int frames = 0;
    // The desktop game draws with SDL's accelerated renderer instead of the engine's software one.
    bool gpu = false;
    std::string resourceDir;
    bool help = false;
    // Every frame drawn off-screen, not only screenshots: no option sets it, programs that run the
    // headless runner in-process (the soak) do.
    bool draw = false;

    // What a headless run uses without --seed and --clock, so that a script replays as it ran.
    static constexpr long HeadlessSeed = 1;
    static constexpr const char* HeadlessClock = "2026-06-01T12:00:00";

    // Fills the options; on a bad option returns false with the reason in error.
    bool parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
