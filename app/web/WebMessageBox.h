#pragma once

#include "engine/platform/MessageBox.h"

// A box drawn by the page over the game: the browser's own would stop the frames until it is closed.
class WebMessageBox : public engine::MessageBox {
public:
    void show(const std::string& title, const std::string& text) override;
};
