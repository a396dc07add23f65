#pragma once

#include <string>

// Which sheet each level draws from, known before its scene is built, so that the next level's sheet can
// be decoded while the player still looks at the won dialog or the level selection.
class LevelSheets {
public:
    // The sheet's plist for a level tag ("" for tags without one).
    static std::string plistOf(int tag);
    // Starts decoding the level's sheet picture on a worker thread; nothing for tags without one.
    static void prefetch(int tag);
};
