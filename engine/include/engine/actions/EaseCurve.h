#pragma once

namespace engine {

// The shape of an easing: where an eased action stands at time t of its run. Every curve starts at 0 and
// ends exactly at 1; the Back curves swing a little past either end on the way.
class EaseCurve {
public:
    enum class Kind {
        In,
        Out,
        InOut,
        BackIn,
        BackOut,
        SineIn,
        SineOut,
        SineInOut,
        ExponentialIn,
        ExponentialOut
    };

    // The rate is the power of the In, Out and InOut curves; a rate they cannot live with (zero, negative,
    // not a number) becomes 1 with one log line. The other curves ignore it.
    explicit EaseCurve(Kind kind, float rate = 1);

    float at(float t) const;
    // The curve that plays this one backwards in time (In and Out trade places).
    EaseCurve reversed() const;
    Kind kind() const { return kind_; }
    float rate() const { return rate_; }

private:
    Kind kind_;
    float rate_;
};

} // namespace engine
