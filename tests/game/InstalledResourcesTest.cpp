/*
 * Checks how the resource folder is derived from the program's path, using a throwaway install
 * tree on the real file system. The fixture builds empty bin and share/wobblix folders, so a test
 * decides by adding the sheet whether the tree counts as an installation.
 */
#include "common/InstalledResources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class InstalledResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in this buffer, so the string must be writable and holds the
        // real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "wobblix-install-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        prefix = pattern;
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share/wobblix");
    }
    void TearDown() override { fs::remove_all(prefix); }
    fs::path prefix;
};

} // namespace

TEST_F(InstalledResourcesTest, AnInstalledProgramFindsShareWobblixBesideItsBinFolder) {
    // The temporary stream closes at the end of the statement, so the file exists before the
    // lookup.
    std::ofstream(prefix / "share/wobblix/UIResoure2.plist") << "<plist/>";
    EXPECT_EQ(InstalledResources::besideProgram((prefix / "bin/wobblix").string()),
              (prefix / "share/wobblix").string());
}

TEST_F(InstalledResourcesTest, AFolderWithoutTheGamesSheetsIsNotTakenForAnInstallation) {
    EXPECT_EQ(InstalledResources::besideProgram((prefix / "bin/wobblix").string()), "");
    EXPECT_EQ(InstalledResources::besideProgram("wobblix"), "");
}
