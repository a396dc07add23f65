#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/app/Services.h"
#include "engine/app/TaskQueue.h"
#include "engine/base/RefPtr.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/PictureKeeping.h"
#include "engine/render/View.h"
#include "engine/scene/Scheduler.h"

#include <deque>
#include <functional>
#include <memory>

namespace engine {

class Renderer;
class Scene;

// Runs the scenes: one frame delivers queued input, runs timers, updates and actions (unless paused),
// swaps in a requested scene, draws, and drains the autorelease pool.
class Director {
public:
    static Director* get();

    // Services.
    void setServices(Services services);
    Services& services() { return services_; }
    AudioEngine& audio();
    SettingsStore& settings();
    Random48& random();
    WallClock& clock();
    MessageBox& messageBox();
    WritableDir& writableDir();

    // Surface and design resolution (fixed height: the visible width follows the surface's aspect).
    // A scene keeps the layout it was built for: when the surface changes under it, it is scaled to fit,
    // centred, with bars where the shapes differ, and only scenes built afterwards lay out for the new size.
    void setSurfaceSize(int widthPixels, int heightPixels);
    bool hasSurface() const { return hasSurface_; }
    int surfaceWidth() const { return surfaceWidth_; }
    int surfaceHeight() const { return surfaceHeight_; }
    void setDesignResolution(float width, float height);
    // Layouts are never narrower than this many points: a surface of a narrower shape shows such a layout
    // scaled to fit, with bars above and below. None by default.
    void setNarrowestLayout(float width) { narrowestLayout_ = width; }
    // The layout size: the running scene's, or, from the moment a new scene starts being built, the one
    // the surface calls for now.
    Size visibleSize() const { return visibleSize_; }
    // A scene being built takes the layout the surface calls for now.
    void layOutNewScene();
    // Pixels per design point.
    float contentScale() const;
    // Where the running scene's layout lands on the surface: scaled to fit, centred, with bars where the
    // shapes differ. The renderer is told the layout and places it on its own pixels alike.
    View view() const { return View::fit(layout(), surfaceWidth_, surfaceHeight_); }
    Point pixelsToDesign(float xPixels, float yPixelsFromTop) const;
    void setFrameInterval(double seconds) { animationInterval_ = seconds; }
    double frameInterval() const { return animationInterval_; }
    // The renderer frames are drawn with; its copies of pictures follow the scene changes (PictureKeeping).
    void setRenderer(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }

    // Scenes. Replacement happens at the frame's scene point, never inside a handler.
    void startWith(Scene* scene);
    void switchTo(Scene* scene);
    Scene* currentScene() const { return running_.get(); }
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopFrames() { animating_ = false; }
    void startFrames() { animating_ = true; }
    bool framesRunning() const { return animating_; }
    // Ends the application: the running scene exits and the loop stops.
    void end();
    bool hasEnded() const { return ended_; }

    // Input, queued by the platform layer and delivered at the start of the next frame.
    void queueTouchBegan(int id, Point location);
    void queueTouchMoved(int id, Point location);
    void queueTouchEnded(int id, Point location);
    void queueTouchCancelled(int id, Point location);
    void queueBackKey();
    void queueMenuKey();
    void queueAcceleration(const Acceleration& sample);
    // Work handed over from another thread or a host call, run on the engine's thread at the start of the
    // next frame, or of a later one when a frame's budget is spent (see TaskQueue); the settings the tasks
    // of one frame change are saved in one transaction. Safe to call from any thread; everything else here
    // belongs to the engine's thread.
    void queueTask(std::function<void()> task);

    // Plays the feed into the frames from the next one on, in place of one already playing (see InputFeed).
    void playFeed(std::unique_ptr<InputFeed> feed);
    // Ends the feed playing, if any; safe from within the feed's own calls.
    void stopFeed();
    InputFeed* feed() const { return feed_.get(); }

    // One frame of dt seconds. Does nothing while the animation is stopped.
    void drawFrame(float dt);
    // Draws the running scene once, without advancing time.
    void drawScene();
    long frameCount() const { return frames_; }
    double totalTime() const { return totalTime_; }

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return actions_; }
    TouchDispatcher& touches() { return touches_; }
    KeyDispatcher& keys() { return keys_; }

    // How every program ends: the reset below, then the renderer, the frame and texture caches and the
    // services are let go. The caller destroys its renderer afterwards.
    void shutdown(bool runExitHandlers);
    // Tears everything down: queues, timers and actions are cleared. With exit handlers the running scene
    // exits as on a normal end; without, it is dropped as a killed process would drop it.
    void reset(bool runExitHandlers = true);
    // Told each time a scene becomes the running one, before it enters.
    void setSceneObserver(std::function<void(Scene*)> observer) { sceneObserver_ = std::move(observer); }

private:
    Director();
    void runTasks();
    void deliverInput();
    void feedFrame();
    // Whether input queued now comes from the platform while a feed holds the scenes' input.
    bool platformHeldBack() const { return feed_ && !feeding_; }
    void interruptFeed();
    void swapScene();
    Size surfaceLayout() const;
    // The running scene's layout, or the one a scene built now takes.
    Size layout() const;

    Services services_;
    std::function<void(Scene*)> sceneObserver_;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    KeyDispatcher keys_;
    std::deque<std::function<void()>> input_;
    std::unique_ptr<InputFeed> feed_;
    // A feed that ended during a frame lives to the frame's end: it may still be inside its own call.
    std::unique_ptr<InputFeed> endedFeed_;
    bool feeding_ = false;
    TaskQueue tasks_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    Renderer* renderer_ = nullptr;
    PictureKeeping pictures_;
    Size designSize_{1340, 640};
    Size visibleSize_{1340, 640};
    float narrowestLayout_ = 0;
    int surfaceWidth_ = 1340;
    int surfaceHeight_ = 640;
    bool hasSurface_ = false;
    double animationInterval_ = 1.0 / 60;
    bool paused_ = false;
    bool animating_ = true;
    bool ended_ = false;
    long frames_ = 0;
    double totalTime_ = 0;
};

} // namespace engine
