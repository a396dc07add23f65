/*
 * Keeps valid settings files out of the store's reach, or damages only the journal beside them,
 * and checks that no flushed value is lost and no valid file is renamed. Where a file is blocked,
 * saveCoins writes it first, a store is opened under the block, and storedCoins reads the file
 * again once the block is lifted. The blocks are scope objects or permission changes, so their
 * lifetime decides what each store can reach.
 */
#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"
#include "engine/platform/SettingsStore.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

using engine::SettingsStore;
using platformtest::PlatformLogRecorder;
using platformtest::PlatformScratchDir;

namespace fs = std::filesystem;

// A player's valid progress is never set aside, whatever keeps the game from writing it just now.

namespace {

std::string storeIn(const PlatformScratchDir& dir) {
    return dir.path() + "/" + SettingsStore::fileName;
}

// The store is destroyed on return, so it no longer holds the file when the caller blocks it.
void saveCoins(const PlatformScratchDir& dir, int coins) {
    SettingsStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("key_score", coins);
    ASSERT_TRUE(store.flush());
}

// The result of open is ignored on purpose of the reading: a store that got nothing from the file
// returns the default 100, which differs from the amounts the tests expect.
int storedCoins(const PlatformScratchDir& dir) {
    SettingsStore store;
    store.open(dir.path());
    return store.getInt("key_score", 100);
}

bool anythingSetAside(const PlatformScratchDir& dir) {
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // Looks for the mark anywhere in the name, so a journal set aside counts as well.
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Another program holding the file: an exclusive lock that readers cannot pass either.
class OtherProgramsLock {
public:
    explicit OtherProgramsLock(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode,
        // set before the first access, shuts them out. The UPDATE writes each row's own value
        // back, and the destructor rolls it back.
        sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET kind = kind;",
                     nullptr, nullptr, nullptr);
    }
    ~OtherProgramsLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

// No file descriptor left for the store to open its file with.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        // Only the soft limit drops, so the destructor may raise it again without privileges.
        // Descriptors already open keep working; new ones are refused.
        low.rlim_cur = 0;
        setrlimit(RLIMIT_NOFILE, &low);
    }
    ~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

} // namespace

TEST(SettingsStoreKeepsValidFiles, AStoreThatCannotBeOpenedJustNowIsLeftAloneAndReadLater) {
    struct Case {
        const char* name;
        std::function<void(SettingsStore&, const PlatformScratchDir&)> openWhileBlocked;
        int coinsSeen; // what the player sees meanwhile: the stored coins where the file can be read
    };
    const Case cases[] = {
        {"held by another program",
         [](SettingsStore& store, const PlatformScratchDir& dir) {
             // The lock ends with the lambda, so the store is blocked only while it opens.
             OtherProgramsLock lock(storeIn(dir));
             EXPECT_FALSE(store.open(dir.path()));
         },
         1100},
        {"no file descriptors left",
         [](SettingsStore& store, const PlatformScratchDir& dir) {
             NoFreeDescriptors limit;
             EXPECT_FALSE(store.open(dir.path()));
         },
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformScratchDir dir;
        saveCoins(dir, 1100);
        {
            PlatformLogRecorder log;
            SettingsStore store;
            c.openWhileBlocked(store, dir);
            // The block is already gone here, yet the store must stay in memory: it does not turn
            // persistent again by itself.
            EXPECT_FALSE(store.isPersistent());
            EXPECT_EQ(store.getInt("key_score", 100), c.coinsSeen);
            store.setInt("key_score", 1090);
            EXPECT_FALSE(store.flush());
            EXPECT_EQ(store.getInt("key_score", 0), 1090) << "the changes live in memory";
            // The recorder has been listening since before open, so the failed flush may not add a
            // second line.
            EXPECT_EQ(log.problems().size(), 1u);
        }
        EXPECT_FALSE(anythingSetAside(dir));
        // Still 1100 and not 1090: the change made while blocked never reached the file.
        EXPECT_EQ(storedCoins(dir), 1100);
    }
}

TEST(SettingsStoreKeepsValidFiles, AStoreInAFolderTheGameMayOnlyReadIsLoadedAndChangesStayInMemory) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    PlatformScratchDir dir;
    saveCoins(dir, 1100);
    // Without write permission on the folder the file can be opened, but nothing can be created
    // beside it, a journal included.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    PlatformLogRecorder log;
    SettingsStore store;
    EXPECT_FALSE(store.open(dir.path()));
    EXPECT_EQ(store.getInt("key_score", 100), 1100);
    store.setInt("key_score", 1110);
    EXPECT_EQ(store.getInt("key_score", 100), 1110);
    EXPECT_EQ(log.problems().size(), 1u);
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(storedCoins(dir), 1100);
    EXPECT_FALSE(anythingSetAside(dir));
}

TEST(SettingsStoreKeepsValidFiles, AnUnreadableFileIsLeftAlone) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    PlatformScratchDir dir;
    saveCoins(dir, 1100);
    // The folder stays writable, so the store would be able to rename the file it cannot read; it
    // must not.
    fs::permissions(storeIn(dir), fs::perms::none);
    {
        PlatformLogRecorder log;
        SettingsStore store;
        EXPECT_FALSE(store.open(dir.path()));
        EXPECT_EQ(log.problems().size(), 1u);
    }
    EXPECT_FALSE(anythingSetAside(dir));
    fs::permissions(storeIn(dir), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(storedCoins(dir), 1100);
}

// Every flushed value lives in the main file, so no damage to the journal can take it back.
TEST(SettingsStoreKeepsValidFiles, DamageToTheJournalCostsNoFlushedValue) {
    PlatformScratchDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.open(dir.path()));
    // Five flushes, the last with 150 coins and level 150 / 10 - 10 = 5, the values expected after
    // the damage.
    for (int coins = 110; coins <= 150; coins += 10) {
        store.setInt("key_score", coins);
        store.setInt("key_last_level", coins / 10 - 10);
        ASSERT_TRUE(store.flush());
    }
    const std::string journal = storeIn(dir) + "-wal";
    std::error_code none;
    // Measured while the store is still open, so it is flush, and not close, that must empty the
    // journal. A missing journal counts as empty.
    std::uintmax_t size = fs::exists(journal) ? fs::file_size(journal) : 0;
    EXPECT_EQ(size, 0u) << "the journal still holds flushed frames";
    store.close();
    if (fs::exists(journal)) {
        // Appended after close, so the next store to open finds the junk as its journal, if one
        // was left at all.
        std::ofstream(journal, std::ios::binary | std::ios::app) << std::string(4096, '\x5a');
    }
    EXPECT_EQ(storedCoins(dir), 150);
    SettingsStore reopened;
    reopened.open(dir.path());
    EXPECT_EQ(reopened.getInt("key_last_level", 0), 5);
}
