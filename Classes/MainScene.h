#pragma once

#include "ElseScene.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

// The start screen: title, play, information, feedback and the sound switch. It keeps the main track
// playing; the back key quits.
class MainScene : public ElseScene {
public:
    static engine::Scene* scene();
    static MainScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onBackKey() override;
    void onMenuKey() override;

    void onCreateMenu();
    void menuChapterCallback(engine::Node* sender);
    void menuInformationCallback(engine::Node* sender);
    void menuFeedbackCallback(engine::Node* sender);
    void menuControlMusicCallback(engine::Node* sender);

private:
    void addMascot();
    void addMenu();
};
