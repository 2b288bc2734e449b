// The tests' own temporary folders: made or failed at once, and removed
// without touching anything outside them.
#include <gtest/gtest.h>

#include <cstdlib>
#ifndef _WIN32
#include <unistd.h>
#endif
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "win32_api.h"

namespace {

namespace fs = std::filesystem;

TEST(TempDirDeathTest, AnUnusableTemporaryFolderEndsTheTestProgramAtOnce)
{
    TempDir outer;
    // A file where the folder should be: every name fails with ENOTDIR.
    const std::string notAFolder = outer.WriteFile("not-a-folder", "");
    EXPECT_DEATH(
        {
#ifdef _WIN32
            _putenv_s("TMP", notAFolder.c_str());
            _putenv_s("TEMP", notAFolder.c_str());
#else
            // A TempDir that kept trying would hang here: the alarm ends
            // it within seconds, and with another message.
            alarm(10);
            setenv("TMPDIR", notAFolder.c_str(), 1);
#endif
            TempDir inner;
        },
        "no temporary folder could be made");
}

TEST(TempDir, RemovalGivesBackPermissionsInsideAndLeavesWhatLinksPointToAlone)
{
    TempDir outside;
    const fs::path target = outside.PathOf("kept");
    fs::create_directory(target);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_exec);
    std::string inside;
    {
        TempDir dir;
        inside = dir.GetPath();
        std::error_code error;
        fs::create_directory_symlink(target, dir.PathOf("link"), error);
        if (error)
            GTEST_SKIP() << "no symbolic links here: " << error.message();
        fs::create_directories(dir.PathOf("locked/deeper"));
        dir.WriteFile("locked/deeper/file", "x");
        fs::permissions(dir.PathOf("locked/deeper"), fs::perms::none);
        fs::permissions(dir.PathOf("locked"), fs::perms::none);
    }
    EXPECT_FALSE(fs::exists(inside)) << "the folder and all below it are gone";
    EXPECT_EQ(static_cast<int>(fs::status(target).permissions() & fs::perms::all), 0500)
        << "the link's target kept its permissions";
    fs::permissions(target, fs::perms::owner_all, fs::perm_options::add);
}

TEST(TempDir, RemovalTakesAFolderDeeperThanMaxPath)
{
    std::string inside;
    {
        TempDir dir;
        inside = dir.GetPath();
        const fs::path deep = fs::path(dir.PathOf(std::string(200, 'p'))) / std::string(100, 'd');
        fs::create_directories(deep);
        TempDir::WriteFileAt((deep / "Quillane.ini").string(), "[Quillane]\r\n");
        ASSERT_GT(deep.string().size(), std::size_t{MAX_PATH});
        ASSERT_TRUE(fs::exists(dir.PathOf(std::string(200, 'p'))));
    }
    EXPECT_FALSE(fs::exists(inside)) << "the folder and all below it are gone";
}

} // namespace
