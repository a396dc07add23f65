#pragma once

#include "engine/actions/InstantAction.h"

#include <functional>

namespace engine {

// Calls a function with the acting node and a fixed data word.
class CallWithNodeData : public InstantAction {
public:
    using Callback = std::function<void(Node*, void*)>;
    static CallWithNodeData* create(Callback callback, void* data);
    bool init(Callback callback, void* data);
    CallWithNodeData* clone() const override;
    CallWithNodeData* reverse() const override { return clone(); }

protected:
    void execute() override;

private:
    Callback callback_;
    void* data_ = nullptr;
};

} // namespace engine
