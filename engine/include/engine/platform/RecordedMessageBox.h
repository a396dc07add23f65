#pragma once

#include "engine/platform/MessageBox.h"

#include <functional>
#include <vector>

namespace engine {

// Shows nothing; keeps every message so tests and headless runs can see what the player would have read.
class RecordedMessageBox : public MessageBox {
public:
    struct Message {
        std::string title;
        std::string text;
        bool operator==(const Message&) const = default;
    };
    using Observer = std::function<void(const Message&)>;

    void show(const std::string& title, const std::string& text) override;

    const std::vector<Message>& messages() const { return messages_; }
    void clear() { messages_.clear(); }
    void setObserver(Observer observer) { observer_ = std::move(observer); }

private:
    std::vector<Message> messages_;
    Observer observer_;
};

} // namespace engine
