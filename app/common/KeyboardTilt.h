#pragma once

#include "engine/input/Touch.h"

// The accelerometer on a computer: the arrow keys lean the phone; holding S shakes it.
class KeyboardTilt {
public:
    static engine::Acceleration sample(double time);
};
