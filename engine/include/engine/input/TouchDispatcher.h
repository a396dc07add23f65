#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Node;

// Targeted single-touch dispatch. Handlers are offered touch-began in priority order (lower first, then
// registration order); one that answers true claims the touch and gets its moved, ended and cancelled;
// a claiming handler that swallows stops the offer there.
class TouchDispatcher {
public:
    static constexpr int DialogPriority = -129;
    static constexpr int MenuPriority = -128;

    void add(Node* handler, int priority, bool swallows);
    void remove(Node* handler);
    bool contains(const Node* handler) const;

    void touchBegan(int id, Point location);
    void touchMoved(int id, Point location);
    void touchEnded(int id, Point location);
    void touchCancelled(int id, Point location);
    void clear();

private:
    struct Entry {
        RefPtr<Node> handler;
        int priority;
        bool swallows;
        unsigned long order;
        bool removed;
        std::vector<int> claimed;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void deliver(int id, Point location, Phase phase);
    void applyPending();
    Entry* find(const Node* handler);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> pendingAdds_;
    std::map<int, Touch> touches_;
    unsigned long nextOrder_ = 0;
    int dispatching_ = 0;
};

} // namespace engine
