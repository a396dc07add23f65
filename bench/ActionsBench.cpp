// One frame's update of a scene full of animated sprites, each walking, turning and flipping through two
// frames forever: the action system's share of a frame.
#include "engine/actions/Animate.h"
#include "engine/actions/Forever.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr float frameTime = 1.0f / 60;

// The frames carry a null texture and only a 32 × 48 rectangle, so the benchmark needs no picture
// files.
Animation* twoFrameWalk() {
    Animation* walk = Animation::create(0.15f, 1);
    for (const char* name : {"walk-1", "walk-2"}) {
        walk->addFrame(SpriteFrame::create(nullptr, Rect(0, 0, 32, 48), false, Point(), Size(32, 48), name));
    }
    return walk;
}

// Staggered start times, so the sprites are spread over every step of their sequence.
void fillScene(int sprites) {
    Director* director = Director::get();
    director->startWith(Scene::create());
    Animation* walk = twoFrameWalk();
    for (int i = 0; i < sprites; ++i) {
        Sprite* sprite = Sprite::fromSpriteFrame(walk->frames()[0].picture.get());
        // Positions wrap at 1340 across and 640 up: sprite 1500 stands at (160, 220).
        sprite->setPosition(static_cast<float>(i % 1340), static_cast<float>(i % 640));
        director->currentScene()->addChild(sprite);
        // Repeating forever keeps every sprite busy, so the load stays the same however many
        // iterations run. All sprites share one walk animation.
        Action* loop = sprite->run(Forever::create(Sequence::create(
            MoveBy::create(0.5f, Point(20, 0)), RotateBy::create(0.25f, 90), Animate::create(walk))));
        // The steps go from 0 to 0.96 s and repeat every 97 sprites: sprite 100 gets 0.03 s.
        loop->step(static_cast<float>(i % 97) * 0.01f);
    }
    // One frame is drawn here, outside the timed loop, so first-frame work is not measured.
    director->drawFrame(frameTime);
}

void BM_FrameWithAnimatedSprites(benchmark::State& state) {
    fillScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Director::get()->drawFrame(frameTime);
    }
    // Counts one item per sprite and frame, which makes the rates for 1000 and 10000 sprites
    // comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Director::get()->reset();
}

// Ticks the action system directly, without the rest of the frame; set against the whole-frame
// case at the same sprite count, it shows the actions' share.
void BM_ActionTickOnly(benchmark::State& state) {
    fillScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Director::get()->actions().tick(frameTime);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Director::get()->reset();
}

} // namespace

BENCHMARK(BM_FrameWithAnimatedSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionTickOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
