/*
 * Describes an easing curve as a small value made of a kind and a rate. at bends a progress along
 * the curve, and reversed gives the curve that fits the action played backwards.
 */
#include "engine/actions/EaseCurve.h"

#include "actions/CheckedRate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float Overshoot = 1.70158f;
constexpr float Pi = std::numbers::pi_v<float>;

const char* nameOf(EaseCurve::Kind kind) {
    switch (kind) {
    case EaseCurve::Kind::In:
        return "EaseIn";
    case EaseCurve::Kind::Out:
        return "EaseOut";
    // Stands for InOut alone, since the constructor asks for a name only when hasRate is true.
    default:
        return "EaseInOut";
    }
}

bool hasRate(EaseCurve::Kind kind) {
    return kind == EaseCurve::Kind::In || kind == EaseCurve::Kind::Out || kind == EaseCurve::Kind::InOut;
}

} // namespace

EaseCurve::EaseCurve(Kind kind, float rate)
    : kind_(kind), rate_(hasRate(kind) ? checkedRate(rate, nameOf(kind)) : 1) {}

float EaseCurve::at(float t) const {
    // Powers of negative numbers have no value: a swing of an outer curve stops at the ends of the powers.
    float clamped = std::clamp(t, 0.0f, 1.0f);
    switch (kind_) {
    case Kind::In:
        // With rate 2, t = 0.5 gives 0.25 here and 0.75 for Out. InOut joins two halves at 0.5: t
        // = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        return std::pow(clamped, rate_);
    case Kind::Out:
        return 1 - std::pow(1 - clamped, rate_);
    case Kind::InOut:
        return clamped < 0.5f ? 0.5f * std::pow(2 * clamped, rate_)
                              : 1 - 0.5f * std::pow(2 * (1 - clamped), rate_);
    case Kind::BackIn:
        // From here on the kinds use t unclamped, as their formulas have values outside 0 to 1 as
        // well.
        return t * t * ((Overshoot + 1) * t - Overshoot);
    case Kind::BackOut: {
        float u = t - 1;
        return u * u * ((Overshoot + 1) * u + Overshoot) + 1;
    }
    case Kind::SineIn:
        return 1 - std::cos(t * Pi / 2);
    case Kind::SineOut:
        return std::sin(t * Pi / 2);
    case Kind::SineInOut:
        return 0.5f * (1 - std::cos(Pi * t));
    case Kind::ExponentialIn:
        // Gives about 0.001 at t = 0, not 0; Ease passes exact ends on without asking the curve.
        return std::exp2(10 * (t - 1));
    case Kind::ExponentialOut:
        return 1 - std::exp2(-10 * t);
    }
    return t;
}

// The mirror of a curve f is 1 - f(1 - t), which turns each In into its Out. InOut and SineInOut
// are their own mirrors and fall to the default.
EaseCurve EaseCurve::reversed() const {
    switch (kind_) {
    case Kind::In:
        return EaseCurve(Kind::Out, rate_);
    case Kind::Out:
        return EaseCurve(Kind::In, rate_);
    case Kind::BackIn:
        return EaseCurve(Kind::BackOut);
    case Kind::BackOut:
        return EaseCurve(Kind::BackIn);
    case Kind::SineIn:
        return EaseCurve(Kind::SineOut);
    case Kind::SineOut:
        return EaseCurve(Kind::SineIn);
    case Kind::ExponentialIn:
        return EaseCurve(Kind::ExponentialOut);
    case Kind::ExponentialOut:
        return EaseCurve(Kind::ExponentialIn);
    default:
        return *this;
    }
}

} // namespace engine
