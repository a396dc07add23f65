#pragma once

#include "ScriptFrames.h"
#include "Solution.h"
#include "engine/base/RefPtr.h"
#include "engine/input/InputFeed.h"
#include "engine/scene/Node.h"

#include <optional>

class GameScene;
class GhostFinger;

// The walkthrough book's show: the level starts afresh and its solution is played into the frames, at the
// runner's pace and on the seed it was written for, under a ghost finger. The player only watches: the
// replayed level pays and opens nothing, and the host hears nothing. A touch or the back key, or the end of
// the show a moment after the level is decided, gives the level back to the player, started afresh.
class SolutionReplay : public engine::InputFeed {
public:
    // Starts the show over the running level of this tag; false, with one log line, when that level is
    // not running, a show is already on, or the level's solution cannot be read.
    static bool start(int levelTag);
    static bool isPlaying();

    SolutionReplay(int levelTag, Solution solution);
    ~SolutionReplay() override;
    bool nextFrame() override;
    void interrupted() override;

    // How long the decided level stays on screen before it is given back.
    static constexpr int HoldFrames = 150;
    // How long a level whose solution has been played may take to be decided.
    static constexpr int LongestUndecidedFrames = 600;

private:
    void buildLevel();
    void playFrame();
    void apply(const ScriptFrames::Input& input);
    void placeGhost();
    void hold();
    void giveBack();
    GameScene* level() const;

    enum class Stage { Curtain, Playing, Holding, Over };
    Stage stage_ = Stage::Curtain;
    int levelTag_;
    Solution solution_;
    ScriptFrames frames_;
    std::optional<long> playerSeed_;
    engine::RefPtr<engine::Node> levelLayer_;
    engine::RefPtr<GhostFinger> ghost_;
    engine::Point lastTouch_;
    int holdLeft_ = HoldFrames;
    int undecidedLeft_ = LongestUndecidedFrames;
    // Touches of the show, apart from any the platform numbers.
    int touchId_ = 1 << 24;
};
