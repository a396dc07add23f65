#pragma once

#include "engine/platform/SettingsStore.h"

namespace engine {

// While it lives, the store's changes are one transaction: a process killed in the middle leaves none of
// them on disk, and the end flushes them all at once. Transactions may nest; the outermost one flushes.
class SettingsTransaction {
public:
    explicit SettingsTransaction(SettingsStore& store) : store_(store) { store_.beginTransaction(); }
    ~SettingsTransaction() { store_.endTransaction(); }
    SettingsTransaction(const SettingsTransaction&) = delete;
    SettingsTransaction& operator=(const SettingsTransaction&) = delete;

private:
    SettingsStore& store_;
};

} // namespace engine
