#include "platform/SettingsFile.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string joined(const std::string& directory, const std::string& name) {
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

std::string freeAsideName(const std::string& path) {
    std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
    std::string name = base;
    for (int n = 1; exists(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// The journal files belong to the damaged file: left in place, SQLite would replay them into the fresh one.
bool moveAside(const std::string& path, std::string& aside, std::string& error) {
    aside = freeAsideName(path);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        if (exists(path + suffix)) {
            ::rename((path + suffix).c_str(), (aside + suffix).c_str());
        }
    }
    ::unlink((path + "-shm").c_str());
    return true;
}

// What SQLite says of a file that is not a sound database; anything else (busy, locked, cannot open, out
// of memory, read-only) says nothing about the file's contents.
bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

bool isLock(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A path as the path part of a file: URI.
std::string uriPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int clampedInt(sqlite3_int64 value) {
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    int length = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length))
                : std::string();
}

// A row written by someone else may carry any kind and any storage class; read it by what it holds.
SettingValue byStorageClass(sqlite3_stmt* row) {
    switch (sqlite3_column_type(row, 2)) {
    case SQLITE_INTEGER:
        return SettingValue(clampedInt(sqlite3_column_int64(row, 2)));
    case SQLITE_FLOAT:
        return SettingValue(static_cast<float>(sqlite3_column_double(row, 2)));
    default:
        return SettingValue(columnText(row, 2));
    }
}

SettingValue valueOfRow(sqlite3_stmt* row) {
    switch (sqlite3_column_int(row, 1)) {
    case static_cast<int>(SettingValue::Kind::Bool):
        return SettingValue(sqlite3_column_int64(row, 2) != 0);
    case static_cast<int>(SettingValue::Kind::Int):
        return SettingValue(clampedInt(sqlite3_column_int64(row, 2)));
    case static_cast<int>(SettingValue::Kind::Float):
        return SettingValue(static_cast<float>(sqlite3_column_double(row, 2)));
    case static_cast<int>(SettingValue::Kind::String):
        return SettingValue(columnText(row, 2));
    default:
        return byStorageClass(row);
    }
}

int bindValue(sqlite3_stmt* statement, int index, const SettingValue& value) {
    switch (value.kind()) {
    case SettingValue::Kind::Bool:
        return sqlite3_bind_int(statement, index, value.asBool(false) ? 1 : 0);
    case SettingValue::Kind::Int:
        return sqlite3_bind_int(statement, index, value.asInt(0));
    case SettingValue::Kind::Float:
        return sqlite3_bind_double(statement, index, value.asFloat(0));
    case SettingValue::Kind::String: {
        std::string text = value.asString({});
        return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT);
    }
    }
    return SQLITE_MISUSE;
}

} // namespace

std::unique_ptr<SettingsFile> SettingsFile::open(const std::string& directory, const std::string& fileName,
                                                 SettingValues& values) {
    if (directory.empty() || !isDirectory(directory)) {
        Log::warning("Settings directory \"" + directory +
                     "\" does not exist; settings are kept in memory only");
        return nullptr;
    }
    std::string path = joined(directory, fileName);
    if (exists(path) && !isRegularFile(path)) {
        // A folder or a pipe in its place holds no settings, and a pipe would block every read.
        return replaceDamaged(path, values, Failure{"not a regular file", true});
    }
    Failure why;
    if (auto file = tryOpen(path, values, why)) {
        return writableOrNull(std::move(file));
    }
    values.clear();
    if (!exists(path)) {
        Log::warning("Cannot create settings file " + path + " (" + why.text +
                     "); settings are kept in memory only");
        return nullptr;
    }
    if (!why.damaged) {
        return keptAsItIs(path, values, why);
    }
    return replaceDamaged(path, values, why);
}

// Only a file SQLite calls damaged is set aside. One that is locked, or that this process cannot open just
// now (no file descriptors, no permission, a folder it may not write), may hold valid progress: it is left
// as it is, read if it can be read, and changes stay in memory.
std::unique_ptr<SettingsFile> SettingsFile::keptAsItIs(const std::string& path, SettingValues& values,
                                                       const Failure& why) {
    std::string readError;
    std::string state = why.locked ? " is held by another program (" : " cannot be written (";
    if (readOnly(path, values, why.locked, readError)) {
        Log::warning("Settings file " + path + state + why.text +
                     "); its values are loaded and changes are kept in memory only");
        return nullptr;
    }
    values.clear();
    state = why.locked ? " is held by another program (" : " cannot be opened (";
    Log::warning("Settings file " + path + state + why.text +
                 "); it is left alone and settings are kept in memory only");
    return nullptr;
}

std::unique_ptr<SettingsFile> SettingsFile::replaceDamaged(const std::string& path, SettingValues& values,
                                                           const Failure& why) {
    std::string aside;
    std::string moveError;
    if (!moveAside(path, aside, moveError)) {
        Log::error("Settings file " + path + " is damaged (" + why.text + ") and cannot be moved aside (" +
                   moveError + "); settings are kept in memory only");
        return nullptr;
    }
    Log::warning("Settings file " + path + " was damaged (" + why.text + "); moved it to " + aside +
                 " and started from defaults");
    Failure again;
    if (auto file = tryOpen(path, values, again)) {
        return writableOrNull(std::move(file));
    }
    values.clear();
    Log::error("Cannot create a fresh settings file " + path + " (" + again.text +
               "); settings are kept in memory only");
    return nullptr;
}

std::unique_ptr<SettingsFile> SettingsFile::tryOpen(const std::string& path, SettingValues& values,
                                                    Failure& why) {
    sqlite3* db = nullptr;
    int status = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<SettingsFile> file(new SettingsFile(path, db));
    if (status != SQLITE_OK) {
        why.text = db ? sqlite3_errmsg(db) : sqlite3_errstr(status);
        why.damaged = isDamage(status);
        why.locked = isLock(status);
        return nullptr;
    }
    if (!file->prepareForUse(values)) {
        why.text = file->lastError_;
        why.damaged = file->damaged_;
        why.locked = isLock(sqlite3_extended_errcode(db));
        return nullptr;
    }
    return file;
}

// Reads the stored values without writing anything, not even a journal: first as an ordinary reader, then,
// where not even the shared-memory file can be made (a read-only folder), as an unchanging file. A file
// another program holds shuts out ordinary readers too: it is read at once as unchanging, without locks,
// and the integrity check stands guard against a write of the holder's caught halfway.
bool SettingsFile::readOnly(const std::string& path, SettingValues& values, bool held, std::string& error) {
    std::vector<std::string> readers = {"file:" + uriPath(path) + "?immutable=1"};
    if (!held) {
        readers.insert(readers.begin(), path);
    }
    for (const std::string& name : readers) {
        sqlite3* db = nullptr;
        int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        int status = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        SettingsFile file(path, db);
        if (status == SQLITE_OK) {
            sqlite3_busy_timeout(db, BusyWaitMs);
            if (file.checkIntegrity() && file.load(values)) {
                return true;
            }
        }
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(status);
        values.clear();
    }
    return false;
}

// A file we may read but not write keeps its values; only the changes stay in memory.
std::unique_ptr<SettingsFile> SettingsFile::writableOrNull(std::unique_ptr<SettingsFile> file) {
    if (file->isReadOnly()) {
        Log::warning("Settings file " + file->path_ + " is read-only; changes are kept in memory only");
        return nullptr;
    }
    return file;
}

SettingsFile::~SettingsFile() {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

bool SettingsFile::prepareForUse(SettingValues& values) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BusyWaitMs);
    // WAL with a full sync on every commit: a commit is durable the moment it returns, and a kill in the
    // middle of one leaves the previous state intact.
    if (!readSchema() || !execute("PRAGMA journal_mode=WAL") || !execute("PRAGMA synchronous=FULL") ||
        !checkIntegrity()) {
        return false;
    }
    if (!execute("CREATE TABLE IF NOT EXISTS settings "
                 "(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID") ||
        !load(values)) {
        return false;
    }
    const char* upsert = "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)";
    return sqlite3_prepare_v2(db_, upsert, -1, &upsert_, nullptr) == SQLITE_OK || fail();
}

// A header SQLite cannot read as a database (a schema format number from the future, say, after one flipped
// bit) fails every statement with a plain error rather than as corrupt: it is damaged all the same, or it
// would be left alone and nothing would ever be saved again.
bool SettingsFile::readSchema() {
    sqlite3_stmt* probe = nullptr;
    bool read =
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &probe, nullptr) == SQLITE_OK &&
        sqlite3_step(probe) == SQLITE_ROW;
    if (!read) {
        damaged_ = (sqlite3_errcode(db_) & 0xff) == SQLITE_ERROR;
        fail();
    }
    sqlite3_finalize(probe);
    return read;
}

bool SettingsFile::execute(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail();
}

bool SettingsFile::checkIntegrity() {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        return fail();
    }
    int status = sqlite3_step(check);
    std::string verdict = status == SQLITE_ROW ? columnText(check, 0) : std::string();
    if (status != SQLITE_ROW) {
        lastError_ = sqlite3_errmsg(db_);
    } else if (verdict != "ok") {
        lastError_ = "integrity check: " + verdict;
        damaged_ = true;
    }
    sqlite3_finalize(check);
    return status == SQLITE_ROW && verdict == "ok";
}

bool SettingsFile::load(SettingValues& values) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings", -1, &rows, nullptr) != SQLITE_OK) {
        // A settings table of another shape is not ours to read: the file counts as damaged.
        damaged_ = (sqlite3_errcode(db_) & 0xff) == SQLITE_ERROR;
        return fail();
    }
    int status;
    while ((status = sqlite3_step(rows)) == SQLITE_ROW) {
        if (sqlite3_column_type(rows, 2) != SQLITE_NULL) {
            values[columnText(rows, 0)] = valueOfRow(rows);
        }
    }
    sqlite3_finalize(rows);
    return status == SQLITE_DONE || fail();
}

bool SettingsFile::write(const SettingValues& changes) {
    if (!execute("BEGIN IMMEDIATE")) {
        return false;
    }
    for (const auto& [key, value] : changes) {
        if (!writeOne(key, value)) {
            std::string error = lastError_;
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            lastError_ = error;
            return false;
        }
    }
    if (!execute("COMMIT")) {
        std::string error = lastError_;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        lastError_ = error;
        return false;
    }
    // SQLite drops a damaged journal frame and every later one, so a value left in the journal could be
    // lost to one bad bit. Moved into the main file at once, only the change being written is ever at risk.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return true;
}

bool SettingsFile::writeOne(const std::string& key, const SettingValue& value) {
    sqlite3_reset(upsert_);
    bool bound = sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
                     SQLITE_OK &&
                 sqlite3_bind_int(upsert_, 2, static_cast<int>(value.kind())) == SQLITE_OK &&
                 bindValue(upsert_, 3, value) == SQLITE_OK;
    bool done = bound && sqlite3_step(upsert_) == SQLITE_DONE;
    if (!done) {
        fail();
    }
    sqlite3_reset(upsert_);
    return done;
}

bool SettingsFile::isReadOnly() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

bool SettingsFile::fail() {
    lastError_ = sqlite3_errmsg(db_);
    damaged_ = damaged_ || isDamage(sqlite3_extended_errcode(db_));
    return false;
}

} // namespace engine
