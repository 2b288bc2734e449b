// Reading the user's files: only regular ones, never more than they held when
// opened, and nothing else opened on the way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "regular_file.h"
#include "support/temp_dir.h"
#include "win32_api.h"

namespace {

TEST(RegularFile, AFileThatKeepsGrowingIsReadOnlyToItsSizeWhenOpened)
{
    TempDir dir;
    const std::string path = dir.WriteFile("growing", std::string(100000, 'x'));
    std::ofstream writer(path, std::ios::binary | std::ios::app);
    std::size_t total = 0;
    int pieces = 0;
    // Each piece read makes the file longer by more than was read.
    const bool read = ReadRegularFile(path.c_str(), [&](const char*, std::size_t size) {
        total += size;
        writer << std::string(2 * size, 'y') << std::flush;
        return ++pieces < 100;
    });
    EXPECT_TRUE(read);
    EXPECT_EQ(total, 100000u);
    EXPECT_LT(pieces, 100) << "reading didn't end with the size the file had";
}

// Opening a FIFO wakes its writer, opening a tape rewinds it, opening a
// terminal may make it the controlling one: what isn't a regular file is
// refused by its type, before any open. inotify sees every open of the node.
TEST(RegularFile, WhatIsntARegularFileIsntEvenOpened)
{
    TempDir dir;
    const std::string fifo = dir.PathOf("Quillane.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir.PathOf("link.ini");
    ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);

    for (const std::string& path : {fifo, link}) {
        char buffer[64] = "untouched";
        EXPECT_EQ(GetPrivateProfileSectionA("Quillane", buffer, sizeof buffer, path.c_str()), 0u) << path;
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_FALSE(ReadRegularFile(path.c_str(), [](const char*, std::size_t) { return true; }));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(EACCES));
    }
    char event[4096];
    EXPECT_EQ(read(watch, event, sizeof event), -1) << "the FIFO was opened";
    EXPECT_EQ(errno, EAGAIN);
    close(watch);
}

} // namespace
