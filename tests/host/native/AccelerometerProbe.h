#pragma once

#include "engine/scene/Layer.h"

#include <string>

// A layer that listens to the accelerometer, so the JVM test can see the samples the host sent arrive.
class AccelerometerProbe : public engine::Layer {
public:
    static AccelerometerProbe* create();
    bool init() override;
    void onAcceleration(const engine::Acceleration& sample) override;

    // "x,y,z,timestamp" of the newest sample any probe received; empty before the first.
    static const std::string& lastSample();
};
