#pragma once

#include <cstddef>
#include <string>

// The pictures a screen draws in its first frame, decoded ahead on worker threads wherever the next screen
// is known before it is built: at launch, before the window, audio and settings are opened; on the start
// screen, for the screens its buttons lead to.
class SceneSheets {
public:
    // The first scene's own picture (the start screen's title, or the sheet of the level the game starts
    // on), from the resources in resourceDir: the director has none yet.
    static void prefetchFirst(const std::string& resourceDir, int startLevel);
    static void prefetchLevelSelection();
    static void prefetchAbout();

    // Where the start screen's buttons lead, decoded on a guess while it shows, one picture at a time so
    // that a single worker has the spare core; only with a core to spare, as a worker sharing the frames'
    // core would make the screen the player does pick wait for the one they do not.
    class StartScreenGuesses {
    public:
        // Called each frame the start screen shows; false once nothing is left to start.
        bool next();

    private:
        std::size_t started_ = 0;
        bool drawn_ = false;
    };
};
