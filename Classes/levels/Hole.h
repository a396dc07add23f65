#pragma once

#include "engine/render/Sprite.h"

#include <string>

// A sprite with one flag: for a hole, sealed by a stone; for the rock, picked up.
class Hole : public engine::Sprite {
public:
    // Null when the frame is not in the loaded sheets.
    static Hole* create(const std::string& frameName, bool closed);
    using engine::Sprite::init;
    bool init(const std::string& frameName, bool closed);

    bool getIsClosed() const { return isClosed; }
    void setIsClosed(bool value) { isClosed = value; }

private:
    bool isClosed = false;
};
