#pragma once

#include "ModalLayer.h"
#include "engine/render/Label.h"

#include <optional>
#include <string>

class GameScene;

// The won dialog: a cheering figure slides in; level list, replay or the next level.
class ModalLayer4GameWin : public ModalLayer {
public:
    // The message shown, a placeholder without one: its text is laid out once, and drawn as the dialog
    // first shows.
    static ModalLayer4GameWin* create(const std::optional<std::string>& message = std::nullopt);
    // Has the renderer copy the dialog's pictures between the level's frames, before it may be won.
    static void prepareAhead();
    bool init(const std::optional<std::string>& message);
    void onCreateMenu() override;
    // The message label exists from creation, so the level can set its text before the dialog enters.
    virtual engine::Label* getMessageLabel() { return messageLabel; }
    virtual void setMessageLabel(engine::Label* label) { messageLabel = label; }

    void gotoLevelSelectSceneCallback(engine::Node* sender);
    void restart();
    void toNext();

private:
    GameScene* level() const;
    engine::RefPtr<engine::Label> messageLabel;
};
