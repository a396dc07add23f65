#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds the references handed out by create() until the end of the current frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    // Releases everything added so far; objects added while draining wait for the next drain.
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

} // namespace engine
