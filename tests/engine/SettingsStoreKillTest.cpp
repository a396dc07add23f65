/*
 * Kills a writing process at random moments, over many rounds on one file, and checks that no
 * reported flush is lost and no flush is half stored. The child writes four keys derived from one
 * counter and reports through a pipe after each successful flush. The parent feeds the reports to
 * a ledger, kills the child, drains the pipe, and in some rounds opens the file itself. The pipe
 * has to be drained before the file is compared, or the ledger would lag behind.
 */
#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"
#include "engine/platform/SettingsStore.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using engine::SettingsStore;
using platformtest::PlatformLogRecorder;
using platformtest::PlatformScratchDir;

namespace {

// What the writer tells the test through the pipe; each report is one atomic pipe write.
struct Report {
    char
        kind; // 'S': the counter it started from, 'F': a counter whose flush returned, 'B': inconsistent file
    int counter;
};

std::string textFor(int counter) {
    return "进度 " + std::to_string(counter);
}

// The defaults are chosen so that a missing key fails: for counter 3 the text must end in 3, half
// must be 1.5 and not -1, and odd must be true while its default is false. Counter 0 means nothing
// was stored yet.
bool isConsistent(const SettingsStore& store, int counter) {
    if (counter == 0) {
        return store.getString("text", "") == "";
    }
    return store.getString("text", "") == textFor(counter) && store.getFloat("half", -1) == counter * 0.5f &&
           store.getBool("odd", counter % 2 == 0) == (counter % 2 == 1);
}

void send(int fd, char kind, int counter) {
    Report report{kind, counter};
    if (::write(fd, &report, sizeof report) != sizeof report) {
        ::_exit(3);
    }
}

// The child: continues from whatever it finds, changing four keys per flush, forever, until killed.
[[noreturn]] void runWriter(const std::string& dir, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    SettingsStore store;
    if (!store.open(dir)) {
        ::_exit(2);
    }
    // Going on from the stored counter makes the numbers rise across rounds, so one ledger can
    // follow all the writers.
    int counter = store.getInt("counter", 0);
    send(reportFd, isConsistent(store, counter) ? 'S' : 'B', counter);
    for (int i = 0; i < 1000000; ++i) {
        ++counter;
        store.setInt("counter", counter);
        store.setString("text", textFor(counter));
        store.setFloat("half", counter * 0.5f);
        store.setBool("odd", counter % 2 == 1);
        // Reported only after flush returned true, which makes every reported counter a lower
        // bound for what the file must hold.
        if (store.flush()) {
            send(reportFd, 'F', counter);
        }
    }
    ::_exit(0);
}

// Collects a whole report even if read returns it in pieces or is interrupted. False means the
// pipe has ended or failed, with no complete report left.
bool readReport(int fd, Report& report) {
    char* bytes = reinterpret_cast<char*>(&report);
    std::size_t got = 0;
    while (got < sizeof report) {
        ssize_t n = ::read(fd, bytes + got, sizeof report - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool integrityIsOk(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    // Reached after a failure at any step too; SQLite accepts a null statement or connection in
    // both calls.
    sqlite3_finalize(check);
    sqlite3_close(db);
    return ok;
}

// Tracks what the file may hold: every counter reported flushed, and at most one more (a flush that
// committed but was killed before it could report).
class FlushLedger {
public:
    void onReport(const Report& report) {
        // With 12 reported, a writer may start from 13 if that flush committed just before the
        // kill. Starting from 11 would be a lost flush, and 14 a flush nobody made.
        if (report.kind == 'S') {
            EXPECT_TRUE(report.counter == floor_ || report.counter == floor_ + 1)
                << "writer started from " << report.counter << ", flushed so far " << floor_;
        }
        EXPECT_NE(report.kind, 'B') << "writer found keys from different flushes at " << report.counter;
        floor_ = std::max(floor_, report.counter);
    }
    void checkStored(int stored) {
        EXPECT_TRUE(stored == floor_ || stored == floor_ + 1)
            << "stored " << stored << ", flushed " << floor_;
        // What was read becomes the new floor, so the next writer may not start below it.
        floor_ = std::max(floor_, stored);
    }
    int flushed() const { return floor_; }

private:
    int floor_ = 0;
};

// Kills the writer if the test leaves the round early, so no child outlives a failed assertion.
class ChildGuard {
public:
    explicit ChildGuard(pid_t pid) : pid_(pid) {}
    ~ChildGuard() {
        if (pid_ > 0) {
            killAndReap();
        }
    }
    int killAndReap() {
        int status = 0;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        // Marks the child as reaped. Without it the destructor would signal a process id that may
        // already belong to another process.
        pid_ = 0;
        return status;
    }

private:
    pid_t pid_;
};

} // namespace

TEST(SettingsStoreKill, KilledAtAnyMomentReadsBackExactlyWhatWasFlushed) {
    PlatformScratchDir dir;
    // A fixed seed repeats the planned report counts and delays, though the exact moment of each
    // kill still depends on scheduling.
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> reportsBeforeKill(-1, 25); // -1: kill while it is still opening
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    FlushLedger ledger;
    const int rounds = 40;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit inside runWriter, so it neither runs the rest of the test
        // nor destroys the parent's scratch directory object.
        if (child == 0) {
            ::close(fds[0]);
            runWriter(dir.path(), fds[1]);
        }
        ::close(fds[1]);
        ChildGuard writer(child);

        Report report{};
        // A draw of n waits for n + 1 reports: 0 waits for the starting report alone, 5 for that
        // and five more.
        for (int waited = reportsBeforeKill(random); waited >= 0; --waited) {
            ASSERT_TRUE(readReport(fds[0], report)) << "writer died on its own";
            ledger.onReport(report);
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        int status = writer.killAndReap();
        EXPECT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
        // Reports sent before the kill are still in the pipe. The loop ends because the parent
        // closed its own write end and the child's went with the child.
        while (readReport(fds[0], report)) {
            ledger.onReport(report);
        }
        ::close(fds[0]);

        // Most rounds leave the file exactly as the kill left it for the next writer to recover.
        if (round % 4 == 3 || round == rounds - 1) {
            PlatformLogRecorder log;
            SettingsStore store;
            ASSERT_TRUE(store.open(dir.path()));
            EXPECT_TRUE(log.problems().empty()) << log.problems().front();
            int stored = store.getInt("counter", 0);
            ledger.checkStored(stored);
            EXPECT_TRUE(isConsistent(store, stored)) << "keys from different flushes at " << stored;
        }
    }
    // Guards against a run that passes because the writers hardly wrote anything.
    EXPECT_GT(ledger.flushed(), rounds) << "the writer should have flushed many times";
    EXPECT_TRUE(integrityIsOk(dir.file(SettingsStore::fileName)));
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}
