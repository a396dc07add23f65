/*
 * Checks that a file is either replaced as a whole or left as it was. The tests write into a
 * scratch folder, then look at the content, the folder listing and the log. The listing reveals a
 * temporary file left behind, and a failed write has to return false with one log line. Log
 * recorders start after the set-up writes, so they count just the failing call.
 */
#include "engine/platform/AtomicFile.h"

#include "PlatformFileSizeLimit.h"
#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using engine::writeFileAtomically;
using platformtest::PlatformFileSizeLimit;
using platformtest::PlatformLogRecorder;
using platformtest::PlatformScratchDir;

namespace {

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    // A file that cannot be opened gives no text, just like an empty one, so the tests check the
    // result of the write too.
    all << in.rdbuf();
    return all.str();
}

std::string readAllFrom(int fd) {
    std::string out;
    char buffer[4096];
    ssize_t n;
    // Reads at an explicit offset, the number of bytes collected so far, so the descriptor's own
    // position is neither used nor moved. Both the end of the file and an error stop the loop.
    while ((n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(out.size()))) > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    // The order of entries is unspecified; comparing the list directly works because the tests
    // expect a single name.
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

bool write(const std::string& path, const std::string& text) {
    return writeFileAtomically(path, text.data(), text.size());
}

} // namespace

TEST(AtomicFile, ReplacesTheWholeFileWhileOldReadersKeepTheOldOne) {
    PlatformScratchDir dir;
    std::string path = dir.file("share.png");
    std::string old(10000, 'o');
    ASSERT_TRUE(write(path, old));
    int reader = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ASSERT_TRUE(write(path, "new"));
    EXPECT_EQ(contentOf(path), "new");
    // A truncate-and-rewrite would show the reader a torn mix; a rename leaves its file whole.
    EXPECT_EQ(readAllFrom(reader), old);
    ::close(reader);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"share.png"});
}

TEST(AtomicFile, WritesEmptyAndBinaryContent) {
    PlatformScratchDir dir;
    std::string path = dir.file("blob");
    ASSERT_TRUE(write(path, "previous"));
    ASSERT_TRUE(writeFileAtomically(path, nullptr, 0));
    EXPECT_EQ(contentOf(path), "");

    // The length is given because the text starts with a zero byte, where a plain C string would
    // end.
    std::string binary("\0\xff\x01\n\r\0end", 9);
    ASSERT_TRUE(write(path, binary));
    EXPECT_EQ(contentOf(path), binary);
}

TEST(AtomicFile, FailedWriteLeavesTheOldFileAndNoTempBehind) {
    PlatformScratchDir dir;
    std::string path = dir.file("share.png");
    ASSERT_TRUE(write(path, "the old picture"));
    PlatformLogRecorder log;
    bool written;
    {
        // The 64 KiB write passes the 4096-byte limit part way through. The block ends the limit
        // before the checks run.
        PlatformFileSizeLimit limit(4096);
        written = write(path, std::string(64 * 1024, 'x'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(contentOf(path), "the old picture");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"share.png"});
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find(path), std::string::npos);
}

TEST(AtomicFile, UnwritablePlacesFailWithOneLogLine) {
    PlatformScratchDir dir;
    std::filesystem::create_directory(dir.file("taken"));
    // Covers a parent folder that does not exist and a target that is itself a directory, with and
    // without a trailing slash.
    const std::string paths[] = {dir.file("missing/share.png"), dir.file("taken"), dir.file("taken/"), ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        PlatformLogRecorder log;
        EXPECT_FALSE(write(path, "data"));
        EXPECT_EQ(log.problems().size(), 1u);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("taken")));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"taken"});
}
