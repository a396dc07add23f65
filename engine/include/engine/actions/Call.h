/*
 * Wraps a stored function as an action, so that plain code can run where an action is expected.
 */
#pragma once

#include "engine/actions/InstantAction.h"

#include <functional>

namespace engine {

// Calls a function with no argument.
class Call : public InstantAction {
public:
    using Callback = std::function<void()>;
    static Call* create(Callback callback);
    bool init(Callback callback);
    Call* clone() const override;
    // A call has no opposite, so the reverse makes the same call.
    Call* reverse() const override { return clone(); }

protected:
    void execute() override;

private:
    Callback callback_;
};

} // namespace engine
