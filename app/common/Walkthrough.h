#pragma once

#include <string>

// A level's walkthrough as a host without its own pages shows it: all the level's hint texts in the
// director's message box.
class Walkthrough {
public:
    // levelTag is the tag the game sent; a level that is no longer running shows nothing.
    static void show(const std::string& levelTag);
};
