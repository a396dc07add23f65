/*
 * Checks that a temporary folder is made under TMPDIR, is removed with its contents when its owner
 * goes, and gives a readable reason when it can't be made. The later tests follow the same rules
 * through HeadlessDriver, whose settings persist only when it has a folder to keep them in. Each
 * test points TMPDIR at its own scratch folder before making anything, so what is left there can
 * be listed exactly.
 */
#include "engine/platform/TemporaryDir.h"

#include "PlatformEnvVar.h"
#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/platform/SettingsStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using engine::TemporaryDir;
using platformtest::PlatformEnvVar;
using platformtest::PlatformLogRecorder;
using platformtest::PlatformScratchDir;

namespace fs = std::filesystem;

namespace {

// Lists one level only, in whatever order the file system gives, so callers compare at most one
// name or just the count.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

} // namespace

TEST(TemporaryDir, IsMadeInTmpdirAndGoesWithAllItHolds) {
    PlatformScratchDir scratch;
    PlatformEnvVar tmpdir("TMPDIR", scratch.path());
    std::string why;
    auto dir = TemporaryDir::make("wobblix-test-", why);
    ASSERT_TRUE(dir) << why;
    EXPECT_EQ(fs::path(dir->path()).parent_path(), fs::path(scratch.path()));
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the name free.
    EXPECT_EQ(fs::path(dir->path()).filename().string().rfind("wobblix-test-", 0), 0u);
    fs::create_directories(dir->path() + "/inner/deeper");
    // The unnamed stream closes at the end of the statement, so the file is written before the
    // folder is removed.
    std::ofstream(dir->path() + "/inner/deeper/settings.sqlite") << "x";
    dir.reset();
    EXPECT_TRUE(namesIn(scratch.path()).empty());
}

TEST(TemporaryDir, AnUnusableTmpdirGivesItsReasonAndMakesNothing) {
    PlatformScratchDir scratch;
    std::ofstream(scratch.file("a-file")) << "not a folder";
    const struct {
        std::string tmpdir;
        std::string why;
    } cases[] = {
        {scratch.file("a-file"), "the temporary folder is unusable: Not a directory"},
        {scratch.file("missing/folder"), "the temporary folder is unusable: No such file or directory"},
    };
    for (const auto& c : cases) {
        // Set anew for each case, and before make is called, which takes its parent folder from
        // it.
        PlatformEnvVar tmpdir("TMPDIR", c.tmpdir);
        std::string why;
        EXPECT_FALSE(TemporaryDir::make("wobblix-test-", why)) << c.tmpdir;
        EXPECT_EQ(why, c.why);
    }
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"a-file"});
}

// Tests rely on the driver for a fresh store: without a temporary folder it keeps the settings in memory
// rather than share a folder (or a player's) with anyone, and says so once.
TEST(TemporaryDir, HeadlessDriverWithoutOneKeepsSettingsInMemory) {
    PlatformScratchDir scratch;
    PlatformEnvVar tmpdir("TMPDIR", scratch.file("missing"));
    // Must exist before the driver, whose constructor may already log the problem.
    PlatformLogRecorder log;
    engine::HeadlessDriver driver;
    EXPECT_FALSE(driver.settings().isPersistent());
    EXPECT_EQ(log.problems(), std::vector<std::string>{
                                  "no temporary data folder (the temporary folder is unusable: No such file "
                                  "or directory); settings stay in memory"});
}

TEST(TemporaryDir, HeadlessDriverMakesANamedDataFolderAndRemovesOnlyItsOwn) {
    PlatformScratchDir scratch;
    PlatformEnvVar tmpdir("TMPDIR", scratch.path());
    {
        engine::HeadlessDriver::Options options;
        // Neither "named" nor "data" exists yet; the driver creates both.
        options.dataDir = scratch.file("named/data");
        engine::HeadlessDriver driver(options);
        EXPECT_TRUE(driver.settings().isPersistent());
    }
    // Looked for after the driver is gone: a folder the caller named outlives it, settings
    // included.
    EXPECT_TRUE(fs::exists(scratch.file("named/data/settings.sqlite")));
    {
        engine::HeadlessDriver driver;
        EXPECT_TRUE(driver.settings().isPersistent());
        // "named" from the first driver and the folder this one made for itself, which is gone
        // again after the block.
        EXPECT_EQ(namesIn(scratch.path()).size(), 2u);
    }
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"named"});
}
