#pragma once

#include "MoreVersionEntry.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

// The state every screen shares: coins, the sound switch, the host's other games and a few flags.
// Persistent values are written through to the settings store and flushed the moment they change.
class GameConfig : public engine::Ref {
public:
    static GameConfig* shareConfig();
    // Forgets the singleton, as the end of the process would (tests and the headless restart).
    static void purge();

    virtual bool getIsPause() { return isPause; }
    virtual void setIsPause(bool value) { isPause = value; }
    virtual bool getIsMute4Effect() { return isMute4Effect; }
    virtual void setIsMute4Effect(bool value);
    virtual bool getIsMute4BackgroundMusic() { return isMute4BackgroundMusic; }
    virtual void setIsMute4BackgroundMusic(bool value);
    virtual int getScore() { return score; }
    virtual void setScore(int value);
    virtual const std::vector<MoreVersionEntry>& getMoreVersion() { return moreVersion; }
    virtual void setMoreVersion(const std::vector<MoreVersionEntry>& entries) { moreVersion = entries; }
    virtual bool getIsPass() { return isPass; }
    virtual void setIsPass(bool value) { isPass = value; }
    virtual bool getIsHidden() { return isHidden; }
    virtual void setIsHidden(bool value) { isHidden = value; }
    virtual int getScoreChange() { return scoreChange; }
    virtual void setScoreChange(int value) { scoreChange = value; }
    virtual bool getEnterBackground() { return enterBackground; }
    virtual void setEnterBackground(bool value) { enterBackground = value; }
    virtual bool getStrangerDied() { return strangerDied; }
    virtual void setStrangerDied(bool value) { strangerDied = value; }
    virtual bool init();

    // The one sound switch: both stored flags follow it together.
    void setSoundMuted(bool muted);
    // Changes the balance by delta (negative to spend) and returns the new balance. The sum saturates at
    // the int limits instead of wrapping, so an absurd host reward can never turn coins negative.
    int addScore(int delta);
    int getDMScore();
    void setDMScore(int value);
    // Appends the entries of the host's "name|url|name|url" text; null, "" and "null" are ignored.
    void setMoreVersion(const char* text);

    static int saturatingAdd(int a, int b);
    static int saturatingSubtract(int a, int b);

private:
    bool isPause = false;
    bool isMute4Effect = false;
    bool isMute4BackgroundMusic = false;
    int score = 0;
    std::vector<MoreVersionEntry> moreVersion;
    bool isPass = false;
    bool isHidden = false;
    int scoreChange = 0;
    bool enterBackground = false;
    bool strangerDied = false;
    int DMScore = 0;
};
