#pragma once

#include "engine/platform/MessageBox.h"

namespace engine {

// The desktop's native box. Where none can be shown (no display), the message goes to the log instead.
class SdlMessageBox : public MessageBox {
public:
    void show(const std::string& title, const std::string& text) override;
};

} // namespace engine
