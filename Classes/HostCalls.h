#pragma once

// The calls the host makes into the game. They must run on the engine's thread; the transports
// (JNI, desktop, headless runner) hand them over to it.
class HostCalls {
public:
    static void domoUpdateScore(int points);
    static void shareSuccess(int unused);
    static void addMoreVersion(const char* text);
    static void setIsHidden(int value);
    static void setIsMute4Effect(int value);
    // A host with no walkthrough page of its own answers the book with this: the game shows the level's
    // solution played by a ghost finger.
    static void playWalkthrough(int levelTag);
};
