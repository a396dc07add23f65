/*
 * Keeps the game's running state and turns it into frames. Touches, keys, tasks and scene changes
 * are mostly stored when they arrive and take effect at fixed points of drawFrame: tasks, then
 * input, then the scheduler and actions, then a waiting scene change, then drawing. An InputFeed,
 * while one plays, sets the frame's time and goes before all of these. The services are owned here
 * and must be set before their accessors are called.
 */
#include "engine/app/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsTransaction.h"
#include "engine/render/FrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

Director* Director::get() {
    // Allocated once and not deleted, so no destructor of it runs in the unordered teardown at
    // process exit; shutdown() does the releasing.
    static Director* director = new Director();
    return director;
}

Director::Director() = default;

void Director::setServices(Services services) {
    services_ = std::move(services);
}

// The accessors dereference without a check: they are for use between setServices and shutdown,
// which puts an empty Services in place.
AudioEngine& Director::audio() {
    return *services_.audio;
}
SettingsStore& Director::settings() {
    return *services_.settings;
}
Random48& Director::random() {
    return *services_.random;
}
WallClock& Director::clock() {
    return *services_.clock;
}
MessageBox& Director::messageBox() {
    return *services_.messageBox;
}
WritableDir& Director::writableDir() {
    return *services_.writableDir;
}

void Director::setSurfaceSize(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        Log::warning(Log::format("surface size %dx%d ignored", widthPixels, heightPixels));
        return;
    }
    surfaceWidth_ = widthPixels;
    surfaceHeight_ = heightPixels;
    hasSurface_ = true;
    // A running scene keeps its layout and is scaled to the new surface; the next one lays out anew.
    if (!running_) {
        visibleSize_ = surfaceLayout();
    }
}

void Director::setDesignResolution(float width, float height) {
    designSize_ = Size(width, height);
    visibleSize_ = surfaceLayout();
}

// The height is always the design height and the width follows the surface's shape, but is at
// least narrowestLayout_. With a design height of 320, a 960x640 surface has scale 2 and a layout
// 480 wide. The design width plays no part, and the design height must not be 0.
Size Director::surfaceLayout() const {
    float scale = static_cast<float>(surfaceHeight_) / designSize_.height;
    return Size(std::max(static_cast<float>(surfaceWidth_) / scale, narrowestLayout_), designSize_.height);
}

void Director::layOutNewScene() {
    visibleSize_ = surfaceLayout();
}

Size Director::layout() const {
    return running_ ? running_->getContentSize() : visibleSize_;
}

// The layout may change under the running scene at any time; the renderer is told it again as each frame
// is drawn.
void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    pictures_.drawWith(renderer);
    if (renderer_) {
        renderer_->setLayout(layout());
    }
}

float Director::contentScale() const {
    return view().scale;
}

// Takes off the borders around the shown area and turns y upward. With a surface 640 high, scale 2
// and no borders, pixel (100, 40) from the top becomes (50, 300).
Point Director::pixelsToDesign(float xPixels, float yPixelsFromTop) const {
    View shown = view();
    return {(xPixels - shown.left) / shown.scale,
            (static_cast<float>(surfaceHeight_) - yPixelsFromTop - shown.bottom) / shown.scale};
}

void Director::startWith(Scene* scene) {
    if (running_) {
        switchTo(scene);
        return;
    }
    next_ = scene;
    swapScene();
}

void Director::switchTo(Scene* scene) {
    // The last scene given before the swap wins, and a null one drops a waiting change.
    next_ = scene;
}

// The local references keep both scenes alive through their handlers. next_ is emptied before any
// handler runs, so a switchTo made inside onExit or onEnter survives for the next frame. running_
// and visibleSize_ change before onEnter, so the incoming scene already sees its own layout.
void Director::swapScene() {
    RefPtr<Scene> old = running_;
    RefPtr<Scene> incoming = next_;
    next_.reset();
    pictures_.sceneLeaving();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    running_ = incoming;
    // Whatever the running scene adds later keeps to its layout.
    if (incoming) {
        visibleSize_ = incoming->getContentSize();
    }
    if (incoming && sceneObserver_) {
        sceneObserver_(incoming.get());
    }
    if (incoming) {
        incoming->onEnter();
        incoming->afterEnter();
    }
    // The pictures only the left scene drew go with it.
    old.reset();
    pictures_.sceneEntered(running_.get());
}

void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::end() {
    if (ended_) {
        return;
    }
    // Set before the exit handlers, so an end() called from one of them returns at once.
    ended_ = true;
    if (running_) {
        running_->onExit();
        running_->cleanup();
        running_.reset();
    }
    next_.reset();
}

// When the platform's input is held back, a new touch or the back key interrupts the feed, while
// the other events are simply dropped.
void Director::queueTouchBegan(int id, Point p) {
    if (platformHeldBack()) {
        interruptFeed();
        return;
    }
    input_.push_back([this, id, p] { touches_.touchBegan(id, p); });
}
void Director::queueTouchMoved(int id, Point p) {
    if (!platformHeldBack()) {
        input_.push_back([this, id, p] { touches_.touchMoved(id, p); });
    }
}
void Director::queueTouchEnded(int id, Point p) {
    if (!platformHeldBack()) {
        input_.push_back([this, id, p] { touches_.touchEnded(id, p); });
    }
}
void Director::queueTouchCancelled(int id, Point p) {
    if (!platformHeldBack()) {
        input_.push_back([this, id, p] { touches_.touchCancelled(id, p); });
    }
}
void Director::queueBackKey() {
    if (platformHeldBack()) {
        interruptFeed();
        return;
    }
    input_.push_back([this] { keys_.backKey(); });
}
void Director::queueMenuKey() {
    if (!platformHeldBack()) {
        input_.push_back([this] { keys_.menuKey(); });
    }
}
void Director::queueAcceleration(const Acceleration& sample) {
    if (!platformHeldBack()) {
        input_.push_back([this, sample] { keys_.acceleration(sample); });
    }
}

// Queued like any event, so feed_ is tested at delivery: the feed may have ended by then.
void Director::interruptFeed() {
    input_.push_back([this] {
        if (feed_) {
            feed_->interrupted();
        }
    });
}

void Director::playFeed(std::unique_ptr<InputFeed> feed) {
    stopFeed();
    feed_ = std::move(feed);
}

// The feed may be inside its own nextFrame when it is stopped, so it is set aside and destroyed at
// the end of drawFrame.
void Director::stopFeed() {
    if (feed_) {
        endedFeed_ = std::move(feed_);
    }
}

void Director::feedFrame() {
    InputFeed* playing = feed_.get();
    feeding_ = true;
    bool more = playing->nextFrame();
    feeding_ = false;
    // nextFrame may itself stop the feed or start another; comparing pointers keeps a false result
    // from ending the new one.
    if (!more && feed_.get() == playing) {
        stopFeed();
    }
}

void Director::queueTask(std::function<void()> task) {
    tasks_.push("task", std::move(task));
}

void Director::runTasks() {
    // An idle frame opens no transaction.
    if (tasks_.size() == 0) {
        return;
    }
    // Each host call that changes a setting would otherwise pay a durable commit of its own.
    if (services_.settings) {
        SettingsTransaction frame(*services_.settings);
        tasks_.runFor();
    } else {
        tasks_.runFor();
    }
}

void Director::deliverInput() {
    // Tasks come before the swap below, so input that a task queues is still delivered in this
    // frame.
    runTasks();
    // Events queued by a handler wait for the next frame.
    std::deque<std::function<void()>> events;
    events.swap(input_);
    for (auto& event : events) {
        event();
    }
}

void Director::drawFrame(float dt) {
    if (!animating_ || ended_) {
        return;
    }
    if (feed_) {
        dt = feed_->frameTime();
        feedFrame();
    }
    deliverInput();
    // Pausing stops only the scheduler and the actions: input, scene changes, drawing and
    // totalTime_ go on.
    if (!paused_) {
        scheduler_.tick(dt);
        actions_.tick(dt);
    }
    pictures_.frameStarting();
    // Swapping after the ticks keeps a scene from being torn down while its callbacks are being
    // walked, and still shows the new scene in this frame.
    if (next_) {
        swapScene();
    }
    drawScene();
    pictures_.frameDrawn();
    ++frames_;
    totalTime_ += dt;
    endedFeed_.reset();
    // Drained last, so an autoreleased object made during the frame lives until the frame is
    // drawn.
    AutoreleasePool::shared().drain();
}

void Director::drawScene() {
    if (!renderer_ || !running_) {
        return;
    }
    renderer_->setLayout(layout());
    renderer_->beginFrame();
    running_->visit(*renderer_, renderer_->designToSurface());
    renderer_->endFrame();
}

// Exit handlers run first, while queues and scheduler still work; whatever they leave there is
// then cleared. Services, renderer, surface and design size stay as they are.
void Director::reset(bool runExitHandlers) {
    if (running_ && runExitHandlers) {
        running_->onExit();
        running_->cleanup();
    }
    feed_.reset();
    endedFeed_.reset();
    running_.reset();
    next_.reset();
    input_.clear();
    tasks_.clear();
    touches_.clear();
    keys_.clear();
    scheduler_.clear();
    actions_.clear();
    AutoreleasePool::shared().drain();
    paused_ = false;
    animating_ = true;
    ended_ = false;
    frames_ = 0;
    totalTime_ = 0;
}

// Services go last because exit handlers may still use them, and the caches are cleared once the
// scenes that drew from them have been released.
void Director::shutdown(bool runExitHandlers) {
    reset(runExitHandlers);
    setRenderer(nullptr);
    FrameCache::shared().clear();
    TextureCache::shared().clear();
    setServices(Services{});
}

} // namespace engine
