#pragma once

#include "ModalLayer.h"
#include "engine/render/Label.h"

#include <optional>
#include <string>

class GameScene;

// The game-over dialog: a crying figure hops; level list or replay.
class ModalLayer4GameOver : public ModalLayer {
public:
    // The message shown, a placeholder without one: its text is laid out once, and drawn as the dialog
    // first shows.
    static ModalLayer4GameOver* create(const std::optional<std::string>& message = std::nullopt);
    // Has the renderer copy the dialog's pictures between the level's frames, before it may be lost.
    static void prepareAhead();
    bool init(const std::optional<std::string>& message);
    void onCreateMenu() override;
    virtual engine::Label* getMessageLabel() { return messageLabel; }
    virtual void setMessageLabel(engine::Label* label) { messageLabel = label; }

    void gotoLevelSelectSceneCallback(engine::Node* sender);
    void restart(engine::Node* sender);

private:
    GameScene* level() const;
    engine::RefPtr<engine::Label> messageLabel;
};
