#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

#include <vector>

namespace engine {

// A frame-by-frame picture: a list of sprite frames, each shown for its number of delay units, a delay
// unit in seconds, and the number of passes. A null frame stands for an empty picture.
class Animation : public Ref {
public:
    struct Frame {
        RefPtr<SpriteFrame> picture;
        float delayUnits = 1;
    };

    // A unit that is negative or not a number counts as 0 and loops below 1 as 1, each with a log line.
    static Animation* create(float delayUnit = 1, int loops = 1);
    static Animation* create(const std::vector<Frame>& frames, float delayUnit, int loops = 1);
    bool init(float delayUnit, int loops);
    bool init(const std::vector<Frame>& frames, float delayUnit, int loops);

    // Negative delay units count as 0, with a log line.
    void addFrame(SpriteFrame* picture, float delayUnits = 1);
    const std::vector<Frame>& frames() const { return frames_; }
    float delayUnit() const { return delayUnit_; }
    int loops() const { return loops_; }
    float totalUnits() const { return totalUnits_; }
    // Seconds for all passes.
    float duration() const;

private:
    std::vector<Frame> frames_;
    float delayUnit_ = 1;
    int loops_ = 1;
    float totalUnits_ = 0;
};

} // namespace engine
