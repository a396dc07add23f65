#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Takes the node out of its parent; with clean-up its actions and timers stop too (this one included).
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;

protected:
    void execute() override;

private:
    bool cleanup_ = true;
};

} // namespace engine
