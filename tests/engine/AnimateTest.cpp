/*
 * Plays animations on a sprite, steps time at 60 frames a second and compares the names of the
 * pictures shown. The pictures have no texture, so the name is what tells them apart. A test runs
 * an action, advances the scene with the inherited frames(), then reads the sprite through shown()
 * or film(). A picture that is due exactly on a frame already shows on that frame, which explains
 * the lengths of the expected lists.
 */
#include "engine/actions/Animate.h"

#include "ActionTestScene.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Forever.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class AnimateTest : public ActionTestScene {
protected:
    void SetUp() override {
        ActionTestScene::SetUp();
        sprite = Sprite::fromSpriteFrame(picture("standing"));
        scene()->addChild(sprite);
    }

    static SpriteFrame* picture(const std::string& name) {
        return SpriteFrame::create(nullptr, Rect(0, 0, 20, 30), false, Point(), Size(20, 30), name);
    }

    static Animation* animationOf(const std::vector<std::pair<const char*, float>>& frames, float unit,
                                  int loops) {
        Animation* animation = Animation::create(unit, loops);
        for (const auto& [name, units] : frames) {
            // A null name becomes a null frame, which still takes up its units of time.
            animation->addFrame(name ? picture(name) : nullptr, units);
        }
        return animation;
    }

    std::string shown() const { return sprite->getFrame() ? sprite->getFrame()->name() : "(empty)"; }

    // The frame shown after each of `count` frames.
    std::vector<std::string> film(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            // Stepping comes before reading, so the picture shown at the start is not recorded: a
            // first picture lasting 6 frames appears 5 times.
            frames(1);
            names.push_back(shown());
        }
        return names;
    }

    static std::vector<std::string> repeated(const std::string& name, int times) {
        return std::vector<std::string>(static_cast<std::size_t>(times), name);
    }

    Sprite* sprite = nullptr;
};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    // The left list arrives as a copy, so extending it leaves the caller's list, such as pass,
    // unchanged.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// Units 1, 2, 1 of 0.1 s: six frames of a, twelve of b, six of c at 60 frames a second.
TEST_F(AnimateTest, ShowsEachFrameForItsUnitsOfTheDelayUnitAndKeepsTheLast) {
    Animate* animate = Animate::create(animationOf({{"a", 1}, {"b", 2}, {"c", 1}}, 0.1f, 1));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite->run(animate);
    // b is due at 0.1 s, on frame 6, and c at 0.3 s, on frame 18. The seventh c is frame 24, where
    // the action ends.
    EXPECT_EQ(film(24), repeated("a", 5) + repeated("b", 12) + repeated("c", 7));
    EXPECT_EQ(sprite->runningActionCount(), 0);
    frames(30);
    EXPECT_EQ(shown(), "c");
}

TEST_F(AnimateTest, PlaysEveryPassOfALoopingAnimation) {
    sprite->run(Animate::create(animationOf({{"a", 1}, {"b", 1}}, 0.1f, 3)));
    std::vector<std::string> pass = repeated("a", 6) + repeated("b", 6);
    std::vector<std::string> firstPass(pass.begin() + 1, pass.end());
    // 11 + 12 + 12 is 35 frames; the 36th lands on the end, which must hold b and not wrap round
    // to a.
    EXPECT_EQ(film(36), firstPass + pass + pass + std::vector<std::string>{"b"});
    EXPECT_EQ(sprite->runningActionCount(), 0);
}

TEST_F(AnimateTest, ForeverKeepsCyclingInStep) {
    // A pass of 0.18 s is 10.8 frames, so passes end between frames.
    sprite->run(Forever::create(Animate::create(animationOf({{"a", 0.3f}, {"b", 0.3f}}, 0.3f, 1))));
    frames(600);
    // 0.09 s a frame, 0.18 s a pass: 10 s is 0.1 s into the 56th pass (b), 10.1 s 0.02 s into the 57th (a).
    EXPECT_EQ(shown(), "b");
    frames(6);
    EXPECT_EQ(shown(), "a");
    EXPECT_EQ(sprite->runningActionCount(), 1);
}

TEST_F(AnimateTest, ANullFrameShowsAnEmptyPicture) {
    sprite->run(Animate::create(animationOf({{"a", 1}, {nullptr, 1}}, 0.1f, 1)));
    frames(12);
    EXPECT_EQ(shown(), "(empty)");
    EXPECT_EQ(sprite->getContentSize(), Size());
}

TEST_F(AnimateTest, AnOneShotAnimationThenACallBack) {
    Node* calledWith = nullptr;
    sprite->run(Sequence::create(Animate::create(animationOf({{"boom-1", 1}, {"boom-2", 1}}, 0.25f, 1)),
                                 CallWithNode::create([&](Node* acting) { calledWith = acting; })));
    // Two pictures of 0.25 s end on frame 30, and the callback must come within that same frame.
    frames(29);
    EXPECT_EQ(calledWith, nullptr);
    frames(1);
    EXPECT_EQ(calledWith, sprite);
    EXPECT_EQ(shown(), "boom-2");
}

TEST_F(AnimateTest, TheReverseShowsTheFramesBackwards) {
    Animate* forwards = Animate::create(animationOf({{"a", 1}, {"b", 1}, {"c", 1}}, 0.1f, 1));
    sprite->run(forwards->reverse());
    EXPECT_EQ(film(18), repeated("c", 5) + repeated("b", 6) + repeated("a", 7));
}

TEST_F(AnimateTest, OnANodeThatIsNoSpriteItDoesNothingAndSaysSo) {
    recordLog();
    node->run(Animate::create(animationOf({{"a", 1}}, 0.1f, 1)));
    // Ten frames outlast the 0.1 s animation, so a message repeated per frame would be counted
    // more than once.
    frames(10);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(node->runningActionCount(), 0);
}
