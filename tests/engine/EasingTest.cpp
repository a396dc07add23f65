/*
 * Runs moves through easing curves and checks where the node stands on the way and at the end. The
 * curve table drives one parameterised test, with 60 frames to the second of movement. Positions
 * on the way are compared with a tolerance, but the end has to be exact, even for curves that
 * leave the range between start and end. Two further tests cover that overshoot on an absolute
 * move and on a sequence.
 */
#include "ActionTestScene.h"
#include "engine/actions/Ease.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"

#include <algorithm>
#include <functional>
#include <ostream>

using namespace engine;

namespace {

struct CurveCase {
    const char* name;
    // A factory, not a finished action, so the action is built inside the running test.
    std::function<FiniteAction*(FiniteAction*)> wrap;
    // The move is 100 long, so positions read as percentages: In with rate 2 gives 0.25² × 100 =
    // 6.25. An Out curve mirrors its In curve, so their half-way values add up to 100, as in 25
    // and 75.
    float atQuarter;
    float atHalf;
};

// GoogleTest finds this through the argument's namespace and prints the name in place of raw
// bytes.
void PrintTo(const CurveCase& c, std::ostream* out) {
    *out << c.name;
}

// Where a move of 100 over 1 s stands a quarter and half way through, for each curve.
const CurveCase curveCases[] = {
    {"In", [](FiniteAction* a) { return EaseIn::create(a, 2); }, 6.25f, 25},
    {"Out", [](FiniteAction* a) { return EaseOut::create(a, 2); }, 43.75f, 75},
    {"InOut", [](FiniteAction* a) { return EaseInOut::create(a, 2); }, 12.5f, 50},
    {"BackIn", [](FiniteAction* a) { return EaseBackIn::create(a); }, -6.4137f, -8.7698f},
    {"BackOut", [](FiniteAction* a) { return EaseBackOut::create(a); }, 81.7410f, 108.7698f},
    {"SineIn", [](FiniteAction* a) { return EaseSineIn::create(a); }, 7.6120f, 29.2893f},
    {"SineOut", [](FiniteAction* a) { return EaseSineOut::create(a); }, 38.2683f, 70.7107f},
    {"SineInOut", [](FiniteAction* a) { return EaseSineInOut::create(a); }, 14.6447f, 50},
    {"ExponentialIn", [](FiniteAction* a) { return EaseExponentialIn::create(a); }, 0.5524f, 3.125f},
    {"ExponentialOut", [](FiniteAction* a) { return EaseExponentialOut::create(a); }, 82.3223f, 96.875f},
};

class EasingCurve : public ActionTestScene, public ::testing::WithParamInterface<CurveCase> {};

} // namespace

TEST_P(EasingCurve, ShapesTheProgressAndEndsExactly) {
    node->run(GetParam().wrap(MoveBy::create(1, Point(100, 0))));
    frames(15);
    EXPECT_NEAR(node->getPositionX(), GetParam().atQuarter, 1e-3);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), GetParam().atHalf, 1e-3);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->runningActionCount(), 0);
}

// The names become part of the test names, so they must be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryCurve, EasingCurve, ::testing::ValuesIn(curveCases),
                         [](const auto& info) { return std::string(info.param.name); });

using EasingTest = ActionTestScene;

TEST_F(EasingTest, BackOutOvershootsThenSettlesExactlyOnTheEnd) {
    node->setPosition(-100, 320);
    node->run(EaseBackOut::create(MoveTo::create(1, Point(500, 320))));
    float furthest = -100;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        furthest = std::max(furthest, node->getPositionX());
    }
    // The table's half-way value gives 1.087698 × 600 − 100 = 552.6, so passing 555 takes the peak
    // of the curve; hence the check on each frame.
    EXPECT_GT(furthest, 555);
    EXPECT_EQ(node->getPosition(), Point(500, 320));
}

TEST_F(EasingTest, AnEasedSequenceSwingsBackAcrossItsSteps) {
    node->run(EaseBackIn::create(
        Sequence::create(MoveBy::create(0.5f, Point(100, 0)), MoveBy::create(0.5f, Point(0, 100)))));
    frames(30);
    // Half way, BackIn stands at about −0.088, before the start of the sequence, so the first move
    // has to run backwards past zero.
    EXPECT_LT(node->getPositionX(), 0);
    frames(30);
    EXPECT_EQ(node->getPosition(), Point(100, 100));
}
