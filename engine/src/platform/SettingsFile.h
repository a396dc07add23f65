#pragma once

#include "platform/SettingValue.h"

#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using SettingValues = std::map<std::string, SettingValue>;

// The SQLite file behind SettingsStore: opening with recovery, loading, and durable batched writes.
class SettingsFile {
public:
    // Opens directory/fileName and fills values from it. A file SQLite finds damaged, or cannot read as a
    // database at all, is moved aside to "<file>.corrupt-<unix time>" and a fresh one started; one that is
    // locked or cannot be opened just now is left alone, its values loaded read-only where they can be read.
    // Null, with one log line, when no file can be written.
    static std::unique_ptr<SettingsFile> open(const std::string& directory, const std::string& fileName,
                                              SettingValues& values);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Writes every change in one durable transaction; all or nothing.
    bool write(const SettingValues& changes);
    const std::string& lastError() const { return lastError_; }
    const std::string& path() const { return path_; }

private:
    SettingsFile(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

    struct Failure {
        std::string text;
        bool damaged = false;
        bool locked = false;
    };
    // How long a file another process holds is waited for before it counts as locked.
    static constexpr int BusyWaitMs = 2000;

    static std::unique_ptr<SettingsFile> tryOpen(const std::string& path, SettingValues& values,
                                                 Failure& why);
    static std::unique_ptr<SettingsFile> keptAsItIs(const std::string& path, SettingValues& values,
                                                    const Failure& why);
    static std::unique_ptr<SettingsFile> replaceDamaged(const std::string& path, SettingValues& values,
                                                        const Failure& why);
    static bool readOnly(const std::string& path, SettingValues& values, bool held, std::string& error);
    static std::unique_ptr<SettingsFile> writableOrNull(std::unique_ptr<SettingsFile> file);
    bool prepareForUse(SettingValues& values);
    bool readSchema();
    bool execute(const char* sql);
    bool checkIntegrity();
    bool load(SettingValues& values);
    bool writeOne(const std::string& key, const SettingValue& value);
    bool isReadOnly() const;
    bool fail();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string lastError_;
    bool damaged_ = false;
};

} // namespace engine
