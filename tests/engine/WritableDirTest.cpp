/*
 * These tests drive WritableDir through its two ways of getting a directory: the default, taken
 * from the environment, and an explicit path given to setPath(). Environment variables, scratch
 * directories and log capture are local objects, and each test sets the environment before it
 * creates the WritableDir that reads it. The results are checked on the real file system as well
 * as by string, path() being expected to end in a slash. When no wanted directory can be had, a
 * usable one must still come back, with a single problem logged.
 */
#include "engine/platform/WritableDir.h"

#include "PlatformEnvVar.h"
#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

using engine::WritableDir;
using platformtest::PlatformEnvVar;
using platformtest::PlatformLogRecorder;
using platformtest::PlatformScratchDir;

namespace {

// is_directory() comes first because access() with W_OK would also succeed on a writable plain
// file.
bool isWritableDirectory(const std::string& path) {
    return std::filesystem::is_directory(path) && ::access(path.c_str(), W_OK) == 0;
}

} // namespace

TEST(WritableDir, DefaultFollowsTheDataHomeConventionAndIsCreated) {
    PlatformScratchDir scratch;
    struct Case {
        std::optional<std::string> dataHome;
        std::string expected;
    };
    // An XDG_DATA_HOME that is empty or relative counts as unset, so those rows expect the path
    // under HOME. A trailing slash must not be doubled: "data" and "data/" both give
    // "data/wobblix/".
    const Case cases[] = {
        {scratch.file("data"), scratch.file("data") + "/wobblix/"},
        {scratch.file("data") + "/", scratch.file("data") + "/wobblix/"},
        {std::nullopt, scratch.file("home") + "/.local/share/wobblix/"},
        {"", scratch.file("home") + "/.local/share/wobblix/"},
        {"relative/data", scratch.file("home") + "/.local/share/wobblix/"}, // invalid, so ignored
    };
    PlatformEnvVar home("HOME", scratch.file("home"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome.value_or("(unset)"));
        PlatformEnvVar dataHome("XDG_DATA_HOME", c.dataHome);
        WritableDir dir;
        EXPECT_EQ(dir.path(), c.expected);
        EXPECT_TRUE(isWritableDirectory(dir.path()));
    }
}

TEST(WritableDir, ExplicitPathIsCreatedAndJoinsFileNames) {
    PlatformScratchDir scratch;
    WritableDir dir;
    std::string nested = scratch.file("a/b/c");
    EXPECT_TRUE(dir.setPath(nested));
    EXPECT_EQ(dir.path(), nested + "/");
    EXPECT_TRUE(isWritableDirectory(nested));
    EXPECT_EQ(dir.file("share.png"), nested + "/share.png");
    // A leading slash in the file name is absorbed, so the joined path has one slash and stays
    // inside the directory.
    EXPECT_EQ(dir.file("/share.png"), nested + "/share.png");

    EXPECT_TRUE(dir.setPath(nested + "/"));
    EXPECT_EQ(dir.path(), nested + "/");
}

TEST(WritableDir, UncreatableDirectoryFallsBackToTempWithOneLogLine) {
    PlatformScratchDir scratch;
    // A plain file stands where a parent directory would be needed, so creating "plain-file/sub"
    // fails even for root, whom permission bits would not stop.
    std::string blocker = scratch.file("plain-file");
    FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    PlatformLogRecorder log;
    WritableDir dir;
    EXPECT_FALSE(dir.setPath(blocker + "/sub"));
    EXPECT_TRUE(isWritableDirectory(dir.path()));
    EXPECT_EQ(dir.path().back(), '/');
    // rfind() with position 0 can match only at the start, so this asks whether the path begins
    // with the temp directory.
    EXPECT_EQ(dir.path().rfind(std::filesystem::temp_directory_path().string(), 0), 0u);
    EXPECT_EQ(dir.path().find(blocker), std::string::npos);
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find(blocker), std::string::npos);
}

TEST(WritableDir, NoHomeAtAllStillGivesAWritableDirectoryAndLogsOnce) {
    PlatformEnvVar home("HOME", std::nullopt);
    PlatformEnvVar dataHome("XDG_DATA_HOME", std::nullopt);
    PlatformLogRecorder log;
    WritableDir dir;
    EXPECT_TRUE(isWritableDirectory(dir.path()));
    // Asking again, by path() or by file(), must not add a second line to the log.
    dir.path();
    dir.file("share.png");
    EXPECT_EQ(log.problems().size(), 1u);
}
