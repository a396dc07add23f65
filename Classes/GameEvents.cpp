/*
 * Passes what the game reports to one replaceable set of callbacks, and drops a report whose
 * callback is not set.
 */
#include "GameEvents.h"

namespace {
GameEvents::Listener& listener() {
    // Built on first use, so a report made before setListener finds empty callbacks rather than an
    // object not yet constructed.
    static GameEvents::Listener current;
    return current;
}
} // namespace

void GameEvents::setListener(Listener value) {
    listener() = std::move(value);
}

void GameEvents::dialogShown(const std::string& kind, const std::string& text) {
    if (listener().dialog) {
        listener().dialog(kind, text);
    }
}

void GameEvents::panelMessageShown(const std::string& text) {
    if (listener().panelMessage) {
        listener().panelMessage(text);
    }
}

void GameEvents::coinsAnimated(int change) {
    if (listener().coins) {
        listener().coins(change);
    }
}

void GameEvents::fileWritten(const std::string& name, bool ok) {
    if (listener().file) {
        listener().file(name, ok);
    }
}

void GameEvents::replayStarted(int level) {
    if (listener().replay) {
        // Nothing is won when a replay begins, so the flag is a fixed false.
        listener().replay("start", level, false);
    }
}

void GameEvents::replayStopped(int level, bool won) {
    if (listener().replay) {
        listener().replay("stop", level, won);
    }
}
