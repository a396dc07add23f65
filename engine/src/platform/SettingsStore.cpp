/*
 * Keeps every setting in memory and writes changes to the file in batches. Setters check the key
 * and value, then go through Impl::set, which updates values, tells the observer and queues the
 * change in pending; getters read values alone. A flush hands pending to SettingsFile as one
 * batch, at once or, inside a transaction, when the outermost one ends. With no file open the
 * store still works from memory, but flush returns false. Changes made during a hold never reach
 * pending and vanish on release.
 */
#include "engine/platform/SettingsStore.h"

#include "engine/base/Log.h"
#include "platform/SettingsFile.h"

#include <cmath>
#include <optional>

namespace engine {

namespace {

// Enough of a key to recognise it in a log line without flooding the log with an absurd one.
std::string shownKey(const std::string& key) {
    constexpr std::size_t shown = 40;
    std::string head;
    // The cut is by bytes: a 45-byte key shows its first 40 and then "...". NUL bytes become '?'
    // because setString prints the result through %s, which would stop at one.
    for (char c : key.substr(0, shown)) {
        head += c == '\0' ? '?' : c;
    }
    return "\"" + head + (key.size() > shown ? "...\"" : "\"");
}

// Gives the words that complete "Settings key ... " in the log line, or null when the key may be
// stored.
const char* keyProblem(const std::string& key) {
    if (key.empty()) {
        return "is empty";
    }
    if (key.size() > SettingsStore::maxKeyLength) {
        return "is too long";
    }
    if (key.find('\0') != std::string::npos) {
        return "holds a NUL byte";
    }
    return nullptr;
}

} // namespace

struct SettingsStore::Impl {
    SettingValues values;
    // Changes the file does not have yet, one per key, so a later value replaces an earlier one.
    // They stay here after a failed write for the next flush to try again.
    SettingValues pending;
    std::unique_ptr<SettingsFile> file;
    WriteObserver observer;
    // The values when a hold began; present while changes are held.
    std::optional<SettingValues> heldFrom;
    bool failing = false;
    int transactionDepth = 0;
    bool flushAsked = false;

    const SettingValue* find(const std::string& key) const {
        auto found = values.find(key);
        return found == values.end() ? nullptr : &found->second;
    }

    void set(const std::string& key, SettingValue value) {
        if (const char* problem = keyProblem(key)) {
            Log::warning("Settings key " + shownKey(key) + " " + problem + "; not stored");
            return;
        }
        // A key set to the value the file holds already has nothing to write: entering a level again
        // stores its tag again, and a flush for it would cost a commit for nothing.
        auto stored = values.find(key);
        // A key still in pending has not reached the file, so an equal value does not count as
        // stored.
        bool alreadyStored = stored != values.end() && stored->second == value && !pending.count(key);
        values[key] = value;
        if (observer) {
            // This comes before the move into pending below, which may leave value empty. The
            // observer hears of unchanged and held values too, but not of refused keys.
            observer(key, value.toJson());
        }
        if (!alreadyStored && !heldFrom) {
            pending[key] = std::move(value);
        }
    }

    bool flush() {
        if (!file) {
            return false;
        }
        // Nothing pending counts as success and does not touch the file. After a failed write
        // pending is kept whole, as the file takes all of it or nothing.
        if (pending.empty() || file->write(pending)) {
            pending.clear();
            failing = false;
            return true;
        }
        // One line per run of failures: a full disk would otherwise log at every change.
        if (!failing) {
            Log::error("Could not save settings to " + file->path() + " (" + file->lastError() +
                       "); will retry at the next flush");
        }
        failing = true;
        return false;
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
SettingsStore::~SettingsStore() {
    // A store that has been moved from has no Impl left to close.
    if (impl_) {
        close();
    }
}
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

bool SettingsStore::open(const std::string& directory) {
    // The old file must get its pending changes before the maps are cleared for the new one.
    close();
    impl_->values.clear();
    impl_->pending.clear();
    impl_->failing = false;
    impl_->transactionDepth = 0;
    impl_->flushAsked = false;
    impl_->file = SettingsFile::open(directory, fileName, impl_->values);
    return isPersistent();
}

// Writes even inside a transaction, since it calls Impl's flush directly. The values stay readable
// afterwards.
void SettingsStore::close() {
    if (impl_->file) {
        impl_->flush();
        impl_->file.reset();
    }
}

bool SettingsStore::isPersistent() const {
    return impl_->file != nullptr;
}

bool SettingsStore::getBool(const std::string& key, bool def) const {
    const SettingValue* value = impl_->find(key);
    return value ? value->asBool(def) : def;
}

int SettingsStore::getInt(const std::string& key, int def) const {
    const SettingValue* value = impl_->find(key);
    return value ? value->asInt(def) : def;
}

float SettingsStore::getFloat(const std::string& key, float def) const {
    const SettingValue* value = impl_->find(key);
    return value ? value->asFloat(def) : def;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
    const SettingValue* value = impl_->find(key);
    return value ? value->asString(def) : def;
}

void SettingsStore::setBool(const std::string& key, bool value) {
    impl_->set(key, SettingValue(value));
}

void SettingsStore::setInt(const std::string& key, int value) {
    impl_->set(key, SettingValue(value));
}

void SettingsStore::setFloat(const std::string& key, float value) {
    // The observer is given JSON, which has no form for NaN or infinity.
    if (!std::isfinite(value)) {
        Log::warning("Settings value for " + shownKey(key) + " is not a finite number; not stored");
        return;
    }
    impl_->set(key, SettingValue(value));
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    if (value.size() > maxStringLength) {
        Log::warning(
            Log::format("Settings value for %s is %zu bytes long, more than a setting may hold; not stored",
                        shownKey(key).c_str(), value.size()));
        return;
    }
    impl_->set(key, SettingValue(value));
}

bool SettingsStore::flush() {
    // Inside a transaction the request is only noted, so true here means there is a file to write
    // to, not that anything was written.
    if (impl_->transactionDepth > 0) {
        impl_->flushAsked = true;
        return isPersistent();
    }
    return impl_->flush();
}

void SettingsStore::beginTransaction() {
    ++impl_->transactionDepth;
}

void SettingsStore::endTransaction() {
    if (impl_->transactionDepth == 0) {
        Log::warning("Settings transaction ended that never began");
        return;
    }
    // With two nested transactions and a flush asked in the inner one, the first end brings the
    // depth to 1 and writes nothing; the second brings it to 0 and writes once. If no flush was
    // asked, the changes simply stay pending.
    if (--impl_->transactionDepth == 0 && impl_->flushAsked) {
        impl_->flushAsked = false;
        impl_->flush();
    }
}

void SettingsStore::holdChanges() {
    // A second hold keeps the first snapshot, so one release goes back to where the first began.
    if (!impl_->heldFrom) {
        impl_->heldFrom = impl_->values;
    }
}

// Puts back the whole snapshot without calling the observer. Pending needs no undoing, as nothing
// was added to it during the hold.
void SettingsStore::releaseChanges() {
    if (impl_->heldFrom) {
        impl_->values = std::move(*impl_->heldFrom);
        impl_->heldFrom.reset();
    }
}

void SettingsStore::setWriteObserver(WriteObserver observer) {
    impl_->observer = std::move(observer);
}

} // namespace engine
