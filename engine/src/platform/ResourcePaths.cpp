/*
 * Puts the root before relative names; absolute names, or any with no root, pass unchanged.
 */
#include "engine/platform/ResourcePaths.h"

namespace engine {

std::string ResourcePaths::resolve(const std::string& name) const {
    if (root_.empty() || (!name.empty() && name[0] == '/')) {
        return name;
    }
    return root_ + "/" + name;
}

} // namespace engine
