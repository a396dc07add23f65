/*
 * Runs real SettingsStore objects against scratch folders and checks typed reads, flushing,
 * observer reports, refused input, damaged files and failed writes. Setters change the values in
 * memory at once; flush or close carries them to the SQLite file. To see what reached the file, a
 * test opens another store on the same folder. Where something goes wrong, a PlatformLogRecorder
 * counts the lines, because one line per problem is part of what is expected. The helpers below
 * prepare or damage files directly, past the store.
 */
#include "engine/platform/SettingsStore.h"

#include "PlatformFileSizeLimit.h"
#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using engine::SettingsStore;
using platformtest::PlatformFileSizeLimit;
using platformtest::PlatformLogRecorder;
using platformtest::PlatformScratchDir;

namespace fs = std::filesystem;

namespace {

std::string settingsFileIn(const std::string& dir) {
    return dir + "/" + SettingsStore::fileName;
}

std::vector<std::string> asideFilesIn(const std::string& dir) {
    std::vector<std::string> found;
    for (auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // rfind with start 0 can match only at the beginning, so this tests for a prefix. It also
        // finds a "-wal" file moved along with its database.
        if (name.rfind(std::string(SettingsStore::fileName) + ".corrupt-", 0) == 0) {
            found.push_back(entry.path().string());
        }
    }
    std::sort(found.begin(), found.end()); // the file itself before its "-wal"
    return found;
}

// A database of several pages, written by the store itself.
void writeValidFile(const std::string& dir, int keys) {
    SettingsStore store;
    store.open(dir);
    for (int i = 0; i < keys; ++i) {
        // With 300 keys the values alone take 300 * 200 = 60,000 bytes, more than fourteen blocks
        // of 4096, so halving the file or overwriting a few blocks destroys real content.
        store.setString("key_" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
    store.close();
}

void writeBytes(const std::string& path, const std::string& bytes,
                std::ios::openmode mode = std::ios::trunc) {
    std::ofstream out(path, std::ios::binary | std::ios::out | mode);
    out << bytes;
}

void overwriteAt(const std::string& path, std::streamoff offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing content, where writing alone would
    // empty the file. The file must already exist.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out << bytes;
}

// Creates the database if there is none, which the foreign table case relies on. SQL errors are
// not reported.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

TEST(SettingsStore, ReadsSeeChangesAtOnceAndFlushedValuesSurviveReopening) {
    PlatformScratchDir dir;
    // Holds non-ASCII text, quotes, a backslash and a line break, which would be changed on the
    // way to the file and back by any careless quoting or escaping.
    const std::string chinese = "第一关 \"引号\" \\ 换行\n";
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir.path()));
        store.setBool("key_b_effect", true);
        store.setInt("key_score", 110);
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        store.setFloat("volume", 0.3f);
        store.setString("name", chinese);
        store.setString("empty", "");
        store.setInt("key_score", 90); // the later value wins
        EXPECT_EQ(store.getInt("key_score", -999), 90);
        EXPECT_TRUE(store.getBool("key_b_effect", false));
        ASSERT_TRUE(store.flush());
        EXPECT_TRUE(store.flush()) << "nothing pending is no failure";
    }
    // The first store is gone by now, so these readings can come only from the file.
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(dir.path()));
    EXPECT_TRUE(reopened.getBool("key_b_effect", false));
    EXPECT_EQ(reopened.getInt("key_score", -999), 90);
    EXPECT_EQ(reopened.getInt("min", 0), INT_MIN);
    EXPECT_EQ(reopened.getInt("max", 0), INT_MAX);
    // Compared exactly: the float must come back from the file without rounding.
    EXPECT_EQ(reopened.getFloat("volume", 0), 0.3f);
    EXPECT_EQ(reopened.getString("name", ""), chinese);
    // A stored empty string is a value of its own and must not be taken for a missing key.
    EXPECT_EQ(reopened.getString("empty", "default"), "");
    EXPECT_EQ(reopened.getInt("never_set", -999), -999);
}

TEST(SettingsStore, OnlyFlushedChangesReachTheFile) {
    PlatformScratchDir dir;
    SettingsStore writer;
    ASSERT_TRUE(writer.open(dir.path()));
    writer.setInt("key_currentLevel", 1);
    ASSERT_TRUE(writer.flush());
    writer.setInt("key_currentLevel", 2);
    writer.setBool("unflushed", true);

    // A second connection sees the file as a restarted process would.
    SettingsStore observer;
    // The writer is still open, so this also needs a store to leave its file readable for others
    // between flushes.
    ASSERT_TRUE(observer.open(dir.path()));
    EXPECT_EQ(observer.getInt("key_currentLevel", 0), 1);
    EXPECT_FALSE(observer.getBool("unflushed", false));

    ASSERT_TRUE(writer.flush());
    SettingsStore later;
    ASSERT_TRUE(later.open(dir.path()));
    EXPECT_EQ(later.getInt("key_currentLevel", 0), 2);
    EXPECT_TRUE(later.getBool("unflushed", false));
}

// The file's last change, after a pause long enough for the clock the file system stamps with to move on.
fs::file_time_type lastWriteAfterAPause(const std::string& dir) {
    // Sleeping before the time is read means that any write after the reading falls on a later
    // clock tick. Without it a second write could carry the same stamp and pass for no write.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return fs::last_write_time(settingsFileIn(dir));
}

TEST(SettingsStore, AValueSetAgainAsStoredWritesNothingButAChangeBackDoes) {
    PlatformScratchDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("key_current_level", 5);
    ASSERT_TRUE(store.flush());
    fs::file_time_type stored = lastWriteAfterAPause(dir.path());
    store.setInt("key_current_level", 5);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(lastWriteAfterAPause(dir.path()), stored) << "nothing to write";

    // Changed and changed back before a flush: the value in the file is still the one asked for.
    store.setInt("key_current_level", 6);
    // A store that compared only with the file's value would drop this 5 as already stored and
    // then flush the 6 set before it.
    store.setInt("key_current_level", 5);
    store.setInt("key_last_level", 6);
    store.setInt("key_last_level", 7);
    ASSERT_TRUE(store.flush());
    // The time is that of the main file, so the change has to arrive there and not only in the
    // journal.
    EXPECT_NE(lastWriteAfterAPause(dir.path()), stored) << "a real change is written";
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(dir.path()));
    EXPECT_EQ(reopened.getInt("key_current_level", 0), 5);
    EXPECT_EQ(reopened.getInt("key_last_level", 0), 7);
    // Another type with the same reading is a change.
    store.setString("key_current_level", "5");
    ASSERT_TRUE(store.flush());
    SettingsStore again;
    ASSERT_TRUE(again.open(dir.path()));
    EXPECT_EQ(again.getString("key_current_level", ""), "5");
}

TEST(SettingsStore, CloseKeepsWhatWasPending) {
    PlatformScratchDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("key_lastLevel", 7);
    // Nothing was flushed before, so the value the next store finds was written by close.
    store.close();
    EXPECT_EQ(store.getInt("key_lastLevel", 0), 7) << "values stay readable after close";
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(dir.path()));
    EXPECT_EQ(reopened.getInt("key_lastLevel", 0), 7);
}

TEST(SettingsStore, ValueOfAnotherTypeIsConvertedOrGivesTheDefault) {
    PlatformScratchDir dir;
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> store;
        bool asBool; // read with default true for "true" and false, so a default shows
        int asInt;   // read with default -7
        // Read with default -7.5, so text that is no number gives -7 as an int and -7.5 as a
        // float, each from its own default.
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {"numeric text", [](SettingsStore& s) { s.setString("k", "12"); }, true, 12, 12.0f, "12"},
        {"decimal text", [](SettingsStore& s) { s.setString("k", "2.5"); }, true, 2, 2.5f, "2.5"},
        {"word text", [](SettingsStore& s) { s.setString("k", "abc"); }, true, -7, -7.5f, "abc"},
        {"false text", [](SettingsStore& s) { s.setString("k", "false"); }, false, -7, -7.5f, "false"},
        {"empty text", [](SettingsStore& s) { s.setString("k", ""); }, true, -7, -7.5f, ""},
        {"zero", [](SettingsStore& s) { s.setInt("k", 0); }, false, 0, 0.0f, "0"},
        {"int", [](SettingsStore& s) { s.setInt("k", 110); }, true, 110, 110.0f, "110"},
        {"float", [](SettingsStore& s) { s.setFloat("k", 2.75f); }, true, 2, 2.75f, "2.75"},
        {"negative float", [](SettingsStore& s) { s.setFloat("k", -2.75f); }, true, -2, -2.75f, "-2.75"},
        {"huge float", [](SettingsStore& s) { s.setFloat("k", 1e20f); }, true, INT_MAX, 1e20f, "1e+20"},
        {"true", [](SettingsStore& s) { s.setBool("k", true); }, true, 1, 1.0f, "true"},
        {"false", [](SettingsStore& s) { s.setBool("k", false); }, false, 0, 0.0f, "false"},
    };
    // Runs once on the values in memory and once after reopening, so both have to convert in the
    // same way.
    auto expectReadings = [](const Case& c, const SettingsStore& s) {
        EXPECT_EQ(s.getBool("k", true), c.asBool);
        // Fractions are cut towards zero (2.75 gives 2, -2.75 gives -2), and a float beyond the
        // int range gives the nearest limit: 1e20 gives INT_MAX.
        EXPECT_EQ(s.getInt("k", -7), c.asInt);
        EXPECT_EQ(s.getFloat("k", -7.5f), c.asFloat);
        EXPECT_EQ(s.getString("k", "default"), c.asString);
    };
    // The cases share one folder and one key, so each also replaces a stored value, often one of
    // another type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SettingsStore store;
            ASSERT_TRUE(store.open(dir.path()));
            c.store(store);
            expectReadings(c, store);
            ASSERT_TRUE(store.flush());
        }
        SettingsStore reopened; // the stored type must survive, not just the value
        ASSERT_TRUE(reopened.open(dir.path()));
        expectReadings(c, reopened);
    }
}

TEST(SettingsStore, ObserverHearsEverySetAsJson) {
    SettingsStore store; // not opened: memory-only stores report too
    std::vector<std::pair<std::string, std::string>> heard;
    store.setWriteObserver(
        [&](const std::string& key, const std::string& json) { heard.emplace_back(key, json); });
    store.setBool("key_b_effect", true);
    // Setting the same value again is reported again, although it leaves nothing new to write.
    store.setBool("key_b_effect", true);
    store.setBool("off", false);
    store.setInt("key_score", 110);
    store.setInt("negative", -5);
    // Floats are reported in short form: 0.3 without the digits a float adds, and 2.0 as plain 2.
    store.setFloat("volume", 0.3f);
    store.setFloat("whole", 2.0f);
    store.setString("quote", "a\"b\\c\n\t\x01");
    store.setString("chinese", "第一关");
    // The byte 0xff never occurs in valid UTF-8, so the report carries the replacement character
    // U+FFFD in its place and stays valid JSON.
    store.setString("broken utf8", "x\xff"
                                   "y");
    std::vector<std::pair<std::string, std::string>> expected = {
        {"key_b_effect", "true"},
        {"key_b_effect", "true"},
        {"off", "false"},
        {"key_score", "110"},
        {"negative", "-5"},
        {"volume", "0.3"},
        {"whole", "2"},
        {"quote", R"("a\"b\\c\n\t\u0001")"},
        {"chinese", "\"第一关\""},
        {"broken utf8", R"("x\ufffdy")"},
    };
    // Comparing the whole lists checks the order and the number of reports as well as their text.
    EXPECT_EQ(heard, expected);
}

TEST(SettingsStore, AbsurdKeysAndValuesAreRefusedWithALogLine) {
    PlatformScratchDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.open(dir.path()));
    int heard = 0;
    // Counts reports, to show that a refused value is kept from the observer too.
    store.setWriteObserver([&](const std::string&, const std::string&) { ++heard; });
    PlatformLogRecorder log;
    // The length is needed: without it the string would end at the NUL and be the valid key "a".
    const std::string nulKey("a\0b", 3);
    store.setInt("", 1);
    // One character over the limit; a key of exactly maxKeyLength is accepted, as
    // OddButValidKeysAreStoredVerbatim shows.
    store.setInt(std::string(SettingsStore::maxKeyLength + 1, 'k'), 1);
    store.setInt(nulKey, 1);
    store.setFloat("volume", NAN);
    store.setFloat("volume", INFINITY);
    store.setString("huge", std::string(SettingsStore::maxStringLength + 1, 'x'));
    // Six refused calls, one line each.
    EXPECT_EQ(log.problems().size(), 6u);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(store.getInt("", -1), -1);
    EXPECT_EQ(store.getInt(nulKey, -1), -1);
    EXPECT_EQ(store.getFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.getString("huge", "none"), "none");
    // Refused values leave nothing pending, so the flush has nothing to fail on.
    EXPECT_TRUE(store.flush());
}

TEST(SettingsStore, OddButValidKeysAreStoredVerbatim) {
    PlatformScratchDir dir;
    const std::vector<std::string> keys = {"'; DROP TABLE settings; --", "键 with spaces", "?1", "\n",
                                           std::string(SettingsStore::maxKeyLength, 'k')};
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir.path()));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Numbered from 1, so no stored value equals the default 0 read for a key that got
            // lost.
            store.setInt(keys[i], static_cast<int>(i) + 1);
        }
        ASSERT_TRUE(store.flush());
    }
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(dir.path()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(reopened.getInt(keys[i], 0), static_cast<int>(i) + 1) << keys[i].substr(0, 30);
    }
}

TEST(SettingsStore, DamagedFileIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        // Puts the broken state in place of the settings file before any store under test opens
        // it; some cases first write a valid file to damage.
        std::function<void(const std::string& dir, const std::string& file)> damage;
        bool needsNonRoot = false;
    };
    const Case cases[] = {
        {"not a database",
         [](auto&, auto& file) { writeBytes(file, std::string(8192, 'z') + "not sqlite"); }},
        {"truncated",
         [](auto& dir, auto& file) {
             writeValidFile(dir, 300);
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"damaged page",
         [](auto& dir, auto& file) {
             writeValidFile(dir, 300);
             // Overwrites 8192 bytes from offset 8192. The header at the start stays intact, so
             // the file still looks like a database until the damaged part is read.
             overwriteAt(file, 4096 * 2, std::string(4096 * 2, '\xA5'));
         }},
        {"foreign table",
         [](auto&, auto& file) {
             // A valid database whose settings table has other columns, so only a look at the
             // table can tell that it is not the store's own.
             runSql(file, "CREATE TABLE settings (a, b); INSERT INTO settings VALUES (1, 2)");
         }},
        {"unopenable, its journal beside it",
         [](auto& dir, auto& file) {
             SettingsStore store;
             store.open(dir);
             store.setString("key_0", "from the journal");
             store.flush();
             // Copied while the store is open, because SQLite removes the journal when the last
             // connection closes.
             fs::copy_file(file + "-wal", dir + "/saved-wal");
             store.close();
             fs::remove(file);
             // A directory under the file's name cannot be opened as a database, and the saved
             // journal is then placed beside it as if it belonged there.
             fs::create_directory(file);
             fs::rename(dir + "/saved-wal", file + "-wal");
         }},
        {"schema format number from the future",
         [](auto& dir, auto& file) {
             writeValidFile(dir, 30);
             // Byte 47 is the last of the big-endian schema format number at offset 44 of the
             // SQLite header. SQLite knows formats up to 4, so 5 makes a file it refuses.
             overwriteAt(file, 47, "\x05");
         }},
        {"directory in the way", [](auto&, auto& file) { fs::create_directory(file); }},
        {"a pipe in the way", [](auto&, auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"zeroed",
         [](auto& dir, auto& file) {
             writeValidFile(dir, 30);
             // The size is taken before writeBytes empties the file, so the zeros fill exactly the
             // old length.
             writeBytes(file, std::string(fs::file_size(file), '\0'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) {
            continue; // root reads any file
        }
        PlatformScratchDir dir;
        std::string file = settingsFileIn(dir.path());
        c.damage(dir.path(), file);
        // Noted before open, which moves the journal away together with its file.
        bool hadJournal = fs::exists(file + "-wal");
        {
            PlatformLogRecorder log;
            SettingsStore store;
            EXPECT_TRUE(store.open(dir.path()));
            // The damaged files written by the store held key_0, as did the saved journal. The
            // default shows that nothing of them leaks into the fresh file.
            EXPECT_EQ(store.getString("key_0", "default"), "default");
            std::vector<std::string> aside = asideFilesIn(dir.path());
            ASSERT_EQ(aside.size(), hadJournal ? 2u : 1u);
            // The list is sorted, so aside[0] is the database itself, and its journal must carry
            // the same new name plus "-wal".
            EXPECT_EQ(fs::exists(aside[0] + "-wal"), hadJournal) << "the journal stays with its file";
            ASSERT_EQ(log.problems().size(), 1u);
            // The log line has to name the new path, so that the old data can be found.
            EXPECT_NE(log.problems()[0].find(aside[0]), std::string::npos) << log.problems()[0];
            store.setInt("key_score", 120);
            EXPECT_TRUE(store.flush());
        }
        PlatformLogRecorder log;
        SettingsStore reopened;
        EXPECT_TRUE(reopened.open(dir.path()));
        EXPECT_EQ(reopened.getInt("key_score", 0), 120);
        // The replacement is an ordinary valid file, so opening it again must log nothing.
        EXPECT_TRUE(log.problems().empty());
    }
}

TEST(SettingsStore, DamagedFileIsKeptByteForByteAside) {
    PlatformScratchDir dir;
    // The different ending shows a copy that was cut short.
    const std::string garbage = std::string(5000, '\x7f') + "end";
    writeBytes(settingsFileIn(dir.path()), garbage);
    PlatformLogRecorder log;
    SettingsStore store;
    ASSERT_TRUE(store.open(dir.path()));
    std::vector<std::string> aside = asideFilesIn(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage);
}

TEST(SettingsStore, WithoutAUsableDirectoryValuesLiveInMemory) {
    PlatformScratchDir scratch;
    std::string plainFile = scratch.file("plain");
    writeBytes(plainFile, "x");
    std::string readOnly = scratch.file("read-only");
    fs::create_directory(readOnly);
    // Can be listed and entered, but no file can be created in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        std::string directory;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {scratch.file("missing"), false},
        {"", false},
        {plainFile, false},
        {"/proc", false}, // exists, but nothing can be created there, not even by root
        {readOnly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        // Permission bits do not hold root back, so the read-only folder would be usable and the
        // case would prove nothing.
        if (c.needsNonRoot && ::geteuid() == 0) {
            continue;
        }
        PlatformLogRecorder log;
        SettingsStore store;
        EXPECT_FALSE(store.open(c.directory));
        EXPECT_FALSE(store.isPersistent());
        store.setInt("key_score", 130);
        store.setString("key", "value");
        EXPECT_EQ(store.getInt("key_score", 0), 130);
        EXPECT_EQ(store.getString("key", ""), "value");
        // Flushing without a file fails each time, but quietly: the line logged at open has to
        // cover it.
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        store.close();
        EXPECT_EQ(log.problems().size(), 1u) << "one line at open, none per flush";
    }
    // The store must not create a missing folder, nor leave anything behind in one it cannot use.
    EXPECT_FALSE(fs::exists(scratch.file("missing")));
    EXPECT_TRUE(fs::is_empty(readOnly));
}

TEST(SettingsStore, FailedFlushKeepsChangesPendingAndRetries) {
    PlatformScratchDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("key_score", 100);
    // This value is in the file before the limit applies, and is what the file must still hold
    // after the failed flushes.
    ASSERT_TRUE(store.flush());
    PlatformLogRecorder log;
    const std::string big(512 * 1024, 'b');
    {
        // The limit of 64 KiB is an eighth of the 512 KiB value, so the write has to fail. It is
        // lifted at the end of the block.
        PlatformFileSizeLimit diskFull(64 * 1024);
        store.setString("big", big);
        // Small enough to be written by itself, so it shows whether a flush takes all its changes
        // or none.
        store.setInt("key_score", 80);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.getInt("key_score", 0), 80) << "memory still has the change";
    }
    EXPECT_EQ(log.problems().size(), 1u) << "one line per run of failures";
    {
        SettingsStore meanwhile;
        // Opened after the limit is lifted but before the retry, so it sees just what the failed
        // flushes left.
        ASSERT_TRUE(meanwhile.open(dir.path()));
        EXPECT_EQ(meanwhile.getInt("key_score", 0), 100) << "a failed flush writes nothing at all";
        EXPECT_EQ(meanwhile.getString("big", "none"), "none");
    }
    // Nothing is set again before this, so both changes must have stayed pending through the two
    // failures.
    EXPECT_TRUE(store.flush());
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(dir.path()));
    EXPECT_EQ(reopened.getInt("key_score", 0), 80);
    EXPECT_EQ(reopened.getString("big", ""), big);
}
