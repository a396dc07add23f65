#pragma once

namespace engine {

class Node;

// Told of the moments of a frame around a change of the running scene, so that what keeps pictures (the
// texture cache, a renderer's copies) can let go of what the left scene drew at the right time. Every frame
// starts with frameStarting and ends with frameDrawn; a scene change between them leaves one scene with
// sceneLeaving and enters the next before sceneEntered.
class SceneChangeHook {
public:
    virtual ~SceneChangeHook() = default;
    // Before the frame changes scenes, if it does.
    virtual void frameStarting() {}
    // The running scene is about to exit.
    virtual void sceneLeaving() {}
    // The new scene has entered and the left one is gone; null when no scene runs now.
    virtual void sceneEntered(const Node* scene) { (void)scene; }
    // The frame is drawn: work for the frames to come may be done now.
    virtual void frameDrawn() {}
};

} // namespace engine
