#pragma once

#include <functional>
#include <string>

// What the game shows the player, told to whoever listens (the headless runner writes it out).
class GameEvents {
public:
    struct Listener {
        std::function<void(const std::string& kind, const std::string& text)> dialog;
        std::function<void(const std::string& text)> panelMessage;
        std::function<void(int change)> coins;
        std::function<void(const std::string& name, bool ok)> file;
        // A level's solution began or stopped being shown (op "start" or "stop"); won: whether it was.
        std::function<void(const std::string& op, int level, bool won)> replay;
    };

    static void setListener(Listener listener);
    static void dialogShown(const std::string& kind, const std::string& text);
    static void panelMessageShown(const std::string& text);
    static void coinsAnimated(int change);
    // A file the game writes for the host (the shared picture), and whether it was written whole.
    static void fileWritten(const std::string& name, bool ok);
    static void replayStarted(int level);
    static void replayStopped(int level, bool won);
};
