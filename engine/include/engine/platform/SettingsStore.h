#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// The game's key-value settings. Values live in memory and reads see every change at once; flush() makes
// every change since the last flush durable in one transaction, so a process killed at any moment reads
// back exactly what it had flushed, and every flushed value is in the main file (a damaged journal costs
// nothing flushed). A file SQLite finds damaged or cannot read as a database is moved aside and replaced by
// a fresh one; one that is locked or cannot be opened just now is left alone (loaded read-only where it can
// be read) and changes stay in memory, as they do without a usable directory. Nothing here ever throws or
// crashes.
class SettingsStore {
public:
    using WriteObserver = std::function<void(const std::string& key, const std::string& jsonValue)>;

    static constexpr const char* fileName = "settings.sqlite";

    SettingsStore();
    ~SettingsStore();
    // A moved-from store may only be destroyed or assigned to.
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;

    // Loads directory/settings.sqlite, creating it if needed. Replaces whatever was in memory. False if the
    // store had to fall back to memory only (logged).
    bool open(const std::string& directory);
    // Flushes what is pending and lets go of the file; the values stay readable in memory.
    void close();
    bool isPersistent() const;

    // A missing key gives the default; a value stored with another type is converted where that makes
    // sense ("12" reads as 12, 1 as true) and gives the default where it does not.
    bool getBool(const std::string& key, bool def) const;
    int getInt(const std::string& key, int def) const;
    float getFloat(const std::string& key, float def) const;
    std::string getString(const std::string& key, const std::string& def) const;

    // Empty keys, keys longer than maxKeyLength or holding a NUL byte, non-finite floats and strings longer
    // than maxStringLength are refused with a log line; the store is unchanged and the observer not called.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    // True once every pending change is on disk; false if memory-only or the write failed (the changes stay
    // pending and the next flush tries again). Inside a transaction it only asks for the flush that ends it.
    bool flush();

    // Changes that belong together (coins and the total they were paid for, a level and its reward) are
    // one transaction: flushes asked for between begin and end wait, and the outermost end flushes once.
    // Use SettingsTransaction rather than calling these by hand.
    void beginTransaction();
    void endTransaction();

    // While held, changes are seen in memory (and by the observer) but never written; releasing the hold
    // brings back the values as they were when it began. What is only watched leaves the file as it was.
    void holdChanges();
    void releaseChanges();

    // Told of every accepted set*, with the value as JSON text (true, 110, 0.3, "text").
    void setWriteObserver(WriteObserver observer);

    static constexpr std::size_t maxKeyLength = 1024;
    static constexpr std::size_t maxStringLength = 1 << 20;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
