/*
 * Switches accelerometer delivery on in init and formats each sample into one string shared by all
 * probes, so the newest can be read without having a probe at hand.
 */
#include "AccelerometerProbe.h"

#include "engine/base/Log.h"
#include "engine/input/Touch.h"

namespace {
std::string newest;
}

AccelerometerProbe* AccelerometerProbe::create() {
    return engine::makeAutoreleased<AccelerometerProbe>();
}

bool AccelerometerProbe::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setAccelerometerEnabled(true);
    return true;
}

void AccelerometerProbe::onAcceleration(const engine::Acceleration& sample) {
    newest = engine::Log::format("%g,%g,%g,%g", sample.x, sample.y, sample.z, sample.timestamp);
}

const std::string& AccelerometerProbe::lastSample() {
    return newest;
}
