/*
 * Wraps a function that is handed the node the action runs on, so one callback can serve several
 * nodes.
 */
#pragma once

#include "engine/actions/InstantAction.h"

#include <functional>

namespace engine {

// Calls a function with the acting node.
class CallWithNode : public InstantAction {
public:
    using Callback = std::function<void(Node*)>;
    static CallWithNode* create(Callback callback);
    bool init(Callback callback);
    CallWithNode* clone() const override;
    // Reversing does not undo the call; the copy makes it again.
    CallWithNode* reverse() const override { return clone(); }

protected:
    void execute() override;

private:
    Callback callback_;
};

} // namespace engine
