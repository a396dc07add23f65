#pragma once

namespace engine {

// A duration an action can live with: negative or not-a-number becomes 0, with one log line naming the
// action.
float checkedDuration(float seconds, const char* actionName);

} // namespace engine
