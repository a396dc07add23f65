#include "engine/platform/RecordedMessageBox.h"

namespace engine {

void RecordedMessageBox::show(const std::string& title, const std::string& text) {
    Message message{title, text};
    messages_.push_back(message);
    if (observer_) {
        observer_(message); // a copy: the observer may show another message and grow the vector
    }
}

} // namespace engine
