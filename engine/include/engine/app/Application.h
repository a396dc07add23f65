#pragma once

namespace engine {

// The game's application object: the engine calls it once at launch and at every change between
// background and foreground.
class Application {
public:
    Application();
    virtual ~Application();
    virtual bool onLaunch() = 0;
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;

    // The application made last (there is one per process).
    static Application* current();
    // Starts the application loop: calls onLaunch.
    bool run();
};

} // namespace engine
