#pragma once

#include "ElseScene.h"
#include "engine/base/Geometry.h"

#include <array>

namespace engine {
class MenuItem;
class Node;
} // namespace engine

// The share widget in the bottom-left corner: a share button over five stacked network buttons that
// fan out along a quarter circle. Opening the fan saves a screenshot for the host to share.
class ShareLayer : public ElseScene {
public:
    static constexpr int NetworkMenuTag = 20;
    static constexpr int ShareMenuTag = 1;
    static constexpr int PromptTag = 60;
    static constexpr int FirstNetworkTag = 10;
    static constexpr int NetworkCount = 5;

    static ShareLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onCreateMenu();
    void menuOpenShareItem(engine::Node* sender);
    void menuWeixinShareCall(engine::Node* sender);
    void menuWeixinfriendShareCall(engine::Node* sender);
    void menuTencentweiboShareCall(engine::Node* sender);
    void menuQzoneShareCall(engine::Node* sender);
    void menuWeiboShareCall(engine::Node* sender);
    void androidShare(const char* func);
    void screenShots();
    void remvoeSharePromptAdd2();

    bool getIsOpen() const { return isOpen; }

private:
    void addShareButton();
    void addNetworkButtons();
    void addPrompt();
    void networkChosen(const char* func);
    engine::MenuItem* networkButton(int index) const;
    bool fanMoving() const;
    int levelTag() const;

    bool isOpen = false;
    std::array<engine::Point, NetworkCount> fanPoints{};
};
