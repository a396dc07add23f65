#pragma once

#include "common/CommandLine.h"
#include "headless/EventLog.h"

#include <cstdio>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class HeadlessDriver;
class TemporaryDir;
} // namespace engine
class GameSession;
class RecordingHost;
class ScriptLine;

// Plays the game from a script without a window, at full speed and deterministically, writing what
// happens as JSON events. The options, commands and events are documented in the README.
class HeadlessRunner {
public:
    HeadlessRunner(CommandLine options, std::FILE* out);
    ~HeadlessRunner();
    // For measuring play: every frame drawn and screenshots saved off the frame, as in a window, and each
    // frame's real time told.
    void drawEveryFrame(std::function<void(double)> frameTimed);
    // Runs every line; returns the process exit code.
    int run(std::istream& script);

private:
    bool openDataDir();
    void writeRunEvent();
    void launch();
    void shutdown();
    void connectEvents();
    // False when the run must stop (quit, or the game ended itself).
    bool runLine(const std::string& line, int number);
    bool runRepeat(const ScriptLine& line, int number);
    bool runCommand(const ScriptLine& line);
    void runHostCall(const ScriptLine& line);
    void error(int number, const std::string& text);
    void dump();
    double now() const;

    CommandLine options_;
    std::function<void(double)> frameTimed_;
    EventLog log_;
    std::unique_ptr<engine::TemporaryDir> scratchDir_;
    std::string dataDir_;
    double timeBeforeRestarts_ = 0;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::unique_ptr<RecordingHost> host_;
    std::unique_ptr<GameSession> session_;
};
