/*
 * Wraps a finite action so that its progress follows a curve, with one class serving every curve
 * kind. The curve is a value held by the wrapper, so a new easing needs a new kind rather than a
 * new subclass. The small structs after it are never instantiated: their static functions pick a
 * kind and hand back a plain Ease.
 */
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/EaseCurve.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action over the same duration with its progress reshaped by a curve.
class Ease : public FiniteAction {
public:
    static Ease* create(FiniteAction* action, EaseCurve curve);
    bool init(FiniteAction* action, EaseCurve curve);
    void startOn(Node* target) override;
    void update(float t) override;
    void stop() override;
    Ease* clone() const override;
    // The inner action reversed under the reversed curve; null when the inner action is not reversible.
    Ease* reverse() const override;
    const EaseCurve& curve() const { return curve_; }

private:
    // Counted reference, because an action fresh from create() is autoreleased and must outlive
    // that. An action has a single target and elapsed time, so one inner action cannot serve two
    // eases running at once.
    RefPtr<FiniteAction> action_;
    EaseCurve curve_{EaseCurve::Kind::In};
};

// The named easings.
struct EaseIn {
    static Ease* create(FiniteAction* action, float rate) { return ease(action, EaseCurve::Kind::In, rate); }
    // Shared by the structs below, which is why EaseIn comes first. EaseOut::create(a, 2) arrives
    // here as kind Out, rate 2.
    static Ease* ease(FiniteAction* action, EaseCurve::Kind kind, float rate = 1) {
        return Ease::create(action, EaseCurve(kind, rate));
    }
};
struct EaseOut {
    static Ease* create(FiniteAction* action, float rate) {
        return EaseIn::ease(action, EaseCurve::Kind::Out, rate);
    }
};
struct EaseInOut {
    static Ease* create(FiniteAction* action, float rate) {
        return EaseIn::ease(action, EaseCurve::Kind::InOut, rate);
    }
};
// From here on the kinds take no rate, so ease() passes its default of 1.
struct EaseBackIn {
    static Ease* create(FiniteAction* action) { return EaseIn::ease(action, EaseCurve::Kind::BackIn); }
};
struct EaseBackOut {
    static Ease* create(FiniteAction* action) { return EaseIn::ease(action, EaseCurve::Kind::BackOut); }
};
struct EaseSineIn {
    static Ease* create(FiniteAction* action) { return EaseIn::ease(action, EaseCurve::Kind::SineIn); }
};
struct EaseSineOut {
    static Ease* create(FiniteAction* action) { return EaseIn::ease(action, EaseCurve::Kind::SineOut); }
};
struct EaseSineInOut {
    static Ease* create(FiniteAction* action) { return EaseIn::ease(action, EaseCurve::Kind::SineInOut); }
};
struct EaseExponentialIn {
    static Ease* create(FiniteAction* action) { return EaseIn::ease(action, EaseCurve::Kind::ExponentialIn); }
};
struct EaseExponentialOut {
    static Ease* create(FiniteAction* action) {
        return EaseIn::ease(action, EaseCurve::Kind::ExponentialOut);
    }
};

} // namespace engine
