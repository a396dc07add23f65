#pragma once

#include "ModalLayer.h"

class GameScene;

// The pause menu over a level: home, level list, resume and the sound switch.
class ModalLayer4Menu : public ModalLayer {
public:
    static ModalLayer4Menu* create();
    void onCreateMenu() override;

    void gotoHomeSceneCallback(engine::Node* sender);
    void gotoLevelSelectSceneCallback(engine::Node* sender);
    void cancelCallback(engine::Node* sender);
    void closeTheSoundCallback(engine::Node* sender);

private:
    GameScene* level() const;
};
