#pragma once

#include <string>

namespace engine {

// A blocking notice to the player, for the few failures the game cannot carry on from quietly.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void show(const std::string& title, const std::string& text) = 0;
};

} // namespace engine
