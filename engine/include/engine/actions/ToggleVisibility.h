/*
 * Inverts visibility once per start, so the result depends on the node's state at that moment.
 */
#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Flips the node's visibility.
class ToggleVisibility : public InstantAction {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    ToggleVisibility* clone() const override;
    // Can keep its own type because a second flip undoes the first.
    ToggleVisibility* reverse() const override;

protected:
    void execute() override;
};

} // namespace engine
