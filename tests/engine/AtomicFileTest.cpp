/*
 * Calls writeFileAtomically on real paths in a scratch folder that each test makes for itself.
 * After a call the tests look at the returned bool, at what then stands at the path, and often at
 * the names in the folder, where a leftover temp file would show up. Tests of refused or failed
 * writes also count logged problems, so their recorder is created after the setup and just before
 * the call under test.
 */
#include "engine/platform/AtomicFile.h"

#include "PlatformFileSizeLimit.h"
#include "PlatformLogRecorder.h"
#include "PlatformScratchDir.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using engine::writeFileAtomically;
using platformtest::PlatformFileSizeLimit;
using platformtest::PlatformLogRecorder;
using platformtest::PlatformScratchDir;

namespace {

// A file that cannot be opened reads as "", just like an empty one, so this alone does not prove
// that a file exists.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Reads from offset 0 whatever the descriptor's own position, because pread takes the offset from
// what is already gathered. For 10000 bytes the reads give 4096, 4096 and 1808, then 0 ends the
// loop; an error ends it too and shows up as short content.
std::string readAllFrom(int fd) {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(out.size()))) > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// The iteration order is unspecified, so comparing the whole list is only sound while one name is
// expected.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Passes the size along with the pointer, so zero bytes inside the text are written too.
bool write(const std::string& path, const std::string& text) {
    return writeFileAtomically(path, text.data(), text.size());
}

} // namespace

TEST(AtomicFile, ReplacesTheWholeFileWhileOldReadersKeepTheOldOne) {
    PlatformScratchDir dir;
    std::string path = dir.file("share.png");
    std::string old(10000, 'o');
    ASSERT_TRUE(write(path, old));
    // Opened before the second write, so this descriptor stays on the first file even after the
    // path names another.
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

    // The explicit length of 9 is needed: without it the string would end at the leading zero byte
    // and be empty.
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
        // The 64 KiB written are sixteen times this limit. The block ends the limit's lifetime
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
    // A missing parent folder, an existing folder, the same folder with a trailing slash, and an
    // empty path.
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

// Renaming over a pipe, a link or a device node would swap it for a file and call that a success.
TEST(AtomicFile, WhatIsNoRegularFileIsRefusedAndLeftStanding) {
    PlatformScratchDir dir;
    ASSERT_TRUE(write(dir.file("picture.png"), "someone else's picture"));
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::filesystem::file_type type;
    };
    // An ASSERT inside one of these lambdas leaves only the lambda, so the loop below still goes
    // on to the write.
    const Case cases[] = {
        {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         std::filesystem::file_type::fifo},
        {"link",
         [&](const std::string& path) { std::filesystem::create_symlink(dir.file("picture.png"), path); },
         std::filesystem::file_type::symlink},
        {"dangling link",
         [](const std::string& path) { std::filesystem::create_symlink("/nowhere/at/all", path); },
         std::filesystem::file_type::symlink},
        {"socket",
         [](const std::string& path) {
             int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
             // Binding creates the socket's entry in the folder, and closing the descriptor does
             // not remove it.
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         std::filesystem::file_type::socket},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(std::string("share-") + c.name);
        c.make(path);
        PlatformLogRecorder log;
        EXPECT_FALSE(write(path, "a new picture"));
        // Looks at the link itself; following it would report a regular file for "link" and
        // nothing found for "dangling link".
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), c.type);
        ASSERT_EQ(log.problems().size(), 1u);
        EXPECT_NE(log.problems()[0].find(path), std::string::npos) << log.problems()[0];
    }
    EXPECT_EQ(contentOf(dir.file("picture.png")), "someone else's picture");
    // Four cases plus picture.png make five names.
    EXPECT_EQ(namesIn(dir.path()).size(), std::size(cases) + 1) << "no temp file is left behind";
}

// As root a device node can be made; replacing it was the worst of these.
TEST(AtomicFile, ADeviceNodeIsNeverReplaced) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root makes device nodes";
    }
    PlatformScratchDir dir;
    std::string path = dir.file("share.png");
    ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)), 0); // as /dev/null
    PlatformLogRecorder log;
    EXPECT_FALSE(write(path, "a picture"));
    // A replaced node would show up here as a regular file.
    EXPECT_EQ(std::filesystem::status(path).type(), std::filesystem::file_type::character);
    EXPECT_EQ(log.problems().size(), 1u);
}
