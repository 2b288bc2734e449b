// Places that someone else decides: a home or a link owned by another user
// when root asks, a user-dirs.dirs that can't be read, a home that isn't
// there, control characters in a path. None of them gets a folder made.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "folders/folder_path.h"
#include "support/roots_home.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_home.h"
#include "trusted_path.h"
#include "win32_api.h"

namespace {

// Whoever the test isn't: nobody.
const uid_t kOtherUser = 65534;

class UntrustedPlaces : public testing::Test {
protected:
    std::string Home() const { return std::getenv("HOME"); }
    // Every folder of the shipped list that lies in the home.
    static constexpr int kHomeFolders[] = {CSIDL_DESKTOP, CSIDL_PERSONAL, CSIDL_MYMUSIC, CSIDL_MYVIDEO,
                                           CSIDL_MYPICTURES, CSIDL_TEMPLATES, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA,
                                           CSIDL_INTERNET_CACHE, CSIDL_FONTS, CSIDL_PROGRAMS, CSIDL_STARTUP};
    static constexpr int kUserDirsFolders[] = {CSIDL_DESKTOP, CSIDL_PERSONAL, CSIDL_MYMUSIC,
                                               CSIDL_MYVIDEO, CSIDL_MYPICTURES, CSIDL_TEMPLATES};

    static bool IsEmptyDirectory(const std::string& path)
    {
        return std::filesystem::is_directory(path) && std::filesystem::is_empty(path);
    }

    TestHome Scope;
    TempDir Root;
};

class AsRoot : public UntrustedPlaces {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "these rows hold what root does; run the tests as root to check them";
    }
};

TEST_F(AsRoot, CreatesNothingInAHomeSomeoneElseOwns)
{
    const std::string home = Root.PathOf("home");
    std::filesystem::create_directory(home);
    ASSERT_EQ(chown(home.c_str(), kOtherUser, kOtherUser), 0);
    setenv("HOME", home.c_str(), 1);
    for (const int folder : kHomeFolders)
        EXPECT_EQ(ResolveFolderPath(folder), "Permission denied") << "folder " << folder;
    // The home itself exists, so it is only looked up.
    EXPECT_EQ(ResolveFolderPath(CSIDL_PROFILE), home);
    EXPECT_TRUE(IsEmptyDirectory(home));
}

// Without a user-dirs.dirs there is nothing to distrust: the defaults hold
// in such a home too, shown where they are, created nowhere.
TEST_F(AsRoot, ShowsTheFoldersThatAreThereInAHomeSomeoneElseOwns)
{
    const std::string home = Root.PathOf("home");
    std::filesystem::create_directories(home + "/Desktop");
    std::filesystem::create_directories(home + "/.config");
    ASSERT_EQ(chown(home.c_str(), kOtherUser, kOtherUser), 0);
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(ResolveFolderPath(CSIDL_DESKTOP), home + "/Desktop");
    EXPECT_EQ(ResolveFolderPath(CSIDL_PERSONAL), "Permission denied");
    EXPECT_FALSE(PathExists(home + "/Documents"));
}

TEST_F(AsRoot, FollowsNoLinkSomeoneElseMadeButRootsOwn)
{
    // ~/.local a link of another user's to a directory of root's in the home.
    const std::string target = Home() + "/elsewhere";
    std::filesystem::create_directory(target);
    const std::string local = Home() + "/.local";
    std::filesystem::create_directory_symlink(target, local);
    ASSERT_EQ(lchown(local.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(ResolveFolderPath(CSIDL_FONTS), "Permission denied");
    EXPECT_TRUE(IsEmptyDirectory(target));

    // The same link made by root is root's choice, and followed.
    ASSERT_EQ(lchown(local.c_str(), 0, 0), 0);
    EXPECT_EQ(ResolveFolderPath(CSIDL_FONTS), Home() + "/.local/share/fonts");
    EXPECT_TRUE(std::filesystem::is_directory(target + "/share/fonts"));
}

TEST_F(AsRoot, ReadsNoUserDirsFileSomeoneElseCouldHaveWritten)
{
    // Written by another user, it could send root anywhere in root's home.
    std::filesystem::create_directories(Home() + "/.config");
    const std::string file = Root.WriteFile(Home() + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Planted\"\n");
    ASSERT_EQ(chown(file.c_str(), kOtherUser, kOtherUser), 0);
    for (const int folder : kUserDirsFolders)
        EXPECT_EQ(ResolveFolderPath(folder), "Permission denied") << "folder " << folder;
    EXPECT_FALSE(PathExists(Home() + "/Planted"));

    // A file of root's own, in root's own directories, is read.
    const std::string config = Home() + "/conf";
    std::filesystem::create_directory(config);
    Root.WriteFile(config + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Planted\"\n");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(ResolveFolderPath(CSIDL_DESKTOP), Home() + "/Planted");
}

TEST_F(AsRoot, ReadsNoUserDirsFileInADirectorySomeoneElseOwns)
{
    const std::string config = Home() + "/.config";
    std::filesystem::create_directories(config);
    Root.WriteFile(config + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desk\"\n");
    ASSERT_EQ(chown(config.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(ResolveFolderPath(CSIDL_DESKTOP), "Permission denied");
    EXPECT_FALSE(PathExists(Home() + "/Desk"));
}

// Under sudo -E or su -p, HOME and the XDG variables are the invoking
// user's: root makes a folder only in its own home (the test's, as the
// password database gives it here), judged on where the path leads.
struct OutsideCase {
    const char* Name;
    const char* Variable;
    const char* Value;  // "~" stands for root's home, "@" for the test's root
    int Folder;
    const char* Exists; // made (root's) before the lookup, or nullptr
    const char* Link;   // "name>target": a link of root's, or nullptr
    const char* Shown;  // the line's text: a path, or the error
    const char* Made;   // what must exist afterwards, or nullptr
    const char* NotMade;
};

void PrintTo(const OutsideCase& c, std::ostream* out) { *out << c.Name; }

class AsRootOutsideItsHome : public AsRoot, public testing::WithParamInterface<OutsideCase> {
protected:
    std::string Expand(std::string text) const
    {
        for (std::string::size_type at; (at = text.find_first_of("~@")) != std::string::npos;)
            text.replace(at, 1, text[at] == '~' ? Home() : Root.GetPath());
        return text;
    }
};

TEST_P(AsRootOutsideItsHome, CreatesNothingThereButShowsWhatIsThere)
{
    const OutsideCase& c = GetParam();
    if (c.Exists != nullptr)
        std::filesystem::create_directories(Expand(c.Exists));
    if (c.Link != nullptr) {
        const std::string link = c.Link;
        const std::string::size_type arrow = link.find('>');
        std::filesystem::create_directory_symlink(Expand(link.substr(arrow + 1)), Expand(link.substr(0, arrow)));
    }
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(Root.GetPath());
    setenv(c.Variable, Expand(c.Value).c_str(), 1);
    const std::string shown = ResolveFolderPath(c.Folder);
    std::filesystem::current_path(before);
    EXPECT_EQ(shown, Expand(c.Shown));
    if (c.Made != nullptr) {
        EXPECT_TRUE(IsDirectoryPath(Expand(c.Made)));
    }
    EXPECT_FALSE(PathExists(Expand(c.NotMade)));
}

INSTANTIATE_TEST_SUITE_P(Variables, AsRootOutsideItsHome,
    testing::Values(
        OutsideCase{"CacheHomeAtAnEtcFile", "XDG_CACHE_HOME", "@/etc/nologin", CSIDL_INTERNET_CACHE, "@/etc", nullptr,
                    "Permission denied", nullptr, "@/etc/nologin"},
        OutsideCase{"ConfigHomeAtCronD", "XDG_CONFIG_HOME", "@/etc/cron.d", CSIDL_STARTUP, "@/etc/cron.d", nullptr,
                    "Permission denied", nullptr, "@/etc/cron.d/autostart"},
        OutsideCase{"DataHomeAtSudoersD", "XDG_DATA_HOME", "@/etc/sudoers.d", CSIDL_FONTS, "@/etc/sudoers.d", nullptr,
                    "Permission denied", nullptr, "@/etc/sudoers.d/fonts"},
        OutsideCase{"AnotherUsersHome", "HOME", "@/alice", CSIDL_DESKTOP, "@/alice", nullptr, "Permission denied",
                    nullptr, "@/alice/Desktop"},
        OutsideCase{"SpelledInsideLeadingOut", "XDG_CACHE_HOME", "~/out/cache", CSIDL_INTERNET_CACHE, nullptr,
                    "~/out>@", "Permission denied", nullptr, "@/cache"},
        OutsideCase{"ThroughTheWorkingDirectory", "XDG_CONFIG_HOME", "/proc/self/cwd/x", CSIDL_STARTUP, nullptr,
                    nullptr, "Permission denied", nullptr, "@/x"},
        // Every step is taken beneath the home: a path spelled outside it
        // is refused, wherever a link on it leads.
        OutsideCase{"SpelledOutsideLeadingIn", "XDG_CACHE_HOME", "@/in", CSIDL_INTERNET_CACHE, nullptr, "@/in>~/real",
                    "Permission denied", nullptr, "~/real"},
        // Decided whole before anything is made: nothing is left behind.
        OutsideCase{"DotDotAfterAMissingFolder", "XDG_DATA_HOME", "~/n2/../data", CSIDL_FONTS, nullptr, nullptr,
                    "Permission denied", nullptr, "~/n2"},
        OutsideCase{"ThereAlreadyIsShown", "XDG_CACHE_HOME", "@/etc/cache", CSIDL_INTERNET_CACHE, "@/etc/cache",
                    nullptr, "@/etc/cache", "@/etc/cache", "@/nothing"}),
    [](const testing::TestParamInfo<OutsideCase>& info) { return std::string(info.param.Name); });

// Root's folders are made beneath its home, each step resolved beneath a
// descriptor of it: by the kernel (openat2) where it can, else by a walk
// that judges each step. Both walks are held to the same rows. The whole
// path is decided before anything is made. The home is home/ of the test's
// folder, made by `Setup` (a shell command run in the test's folder), and
// every path lies in that folder, even the ones that lead out of the home.
struct BeneathCase {
    const char* Name;
    const char* Setup;
    const char* Path;    // below the test's folder
    int Error;           // what the walk gives, 0 for a folder made or there
    const char* Made;    // must be a folder afterwards, or nullptr
    const char* NotMade; // must not exist afterwards
};

struct StepWalk {
    const char* Name;
    StepOpener Open;
};

void PrintTo(const BeneathCase& c, std::ostream* out) { *out << c.Name; }
void PrintTo(const StepWalk& w, std::ostream* out) { *out << w.Name; }

class AsRootBeneathItsHome : public AsRoot, public testing::WithParamInterface<std::tuple<BeneathCase, StepWalk>> {};

TEST_P(AsRootBeneathItsHome, MakesFoldersOnlyWhereTheWholeWayStaysInside)
{
    const BeneathCase& c = std::get<0>(GetParam());
    const StepWalk& walk = std::get<1>(GetParam());
    const std::string home = Root.PathOf("home");
    if (walk.Open == OpenStepThroughTheKernel) {
        const int fd = OpenStepThroughTheKernel(AT_FDCWD, ".", AT_FDCWD, ".");
        if (fd < 0 && (errno == ENOSYS || errno == EPERM))
            GTEST_SKIP() << "the kernel refuses openat2 here: " << std::strerror(errno);
        close(fd);
    }
    ASSERT_EQ(std::system(("cd " + ShellQuoted(Root.GetPath()) + " && mkdir home && " + c.Setup).c_str()), 0);
    EXPECT_EQ(CreateFolderBeneath(home, Root.PathOf(c.Path), 0700, walk.Open), c.Error)
        << std::strerror(CreateFolderBeneath(home, Root.PathOf(c.Path), 0700, walk.Open));
    if (c.Made != nullptr) {
        EXPECT_TRUE(IsDirectoryPath(Root.PathOf(c.Made)));
    }
    EXPECT_FALSE(PathExists(Root.PathOf(c.NotMade)));
}

INSTANTIATE_TEST_SUITE_P(Paths, AsRootBeneathItsHome,
    testing::Combine(
        testing::Values(
            BeneathCase{"MissingFolders", "true", "home/a/b", 0, "home/a/b", "home/b"},
            BeneathCase{"DotDotAfterAMissingFolder", "true", "home/n2/../../escaped", EACCES, nullptr, "escaped"},
            BeneathCase{"DotDotAfterAMissingFolderInside", "true", "home/n2/../x", EACCES, nullptr, "home/n2"},
            BeneathCase{"DotDotOutOfTheHome", "mkdir home/a", "home/a/../../escaped", EACCES, nullptr, "escaped"},
            BeneathCase{"DotDotInsideTheHome", "mkdir home/a", "home/a/../b", 0, "home/b", "home/a/b"},
            BeneathCase{"SpelledOutsideTheHome", "true", "out/x", EACCES, nullptr, "out"},
            BeneathCase{"ARelativeLinkOfRootsInside", "mkdir home/real && ln -s real home/l", "home/l/x", 0,
                        "home/real/x", "home/x"},
            BeneathCase{"ARelativeLinkLeadingOut", "mkdir out && ln -s ../out home/l", "home/l/x", EACCES, nullptr,
                        "out/x"},
            BeneathCase{"AnAbsoluteLinkOfRootsBackInside", "mkdir home/real && ln -s \"$PWD/home/real\" home/l",
                        "home/l/x", 0, "home/real/x", "home/l/x/x"},
            BeneathCase{"AnAbsoluteLinkOfRootsLeadingOut", "mkdir out && ln -s \"$PWD/out\" home/l", "home/l/x",
                        EACCES, nullptr, "out/x"},
            BeneathCase{"AMagicLinkOfProc", "ln -s /proc/self/cwd home/l", "home/l/x", EACCES, nullptr, "x"},
            BeneathCase{"AnotherUsersLink", "mkdir home/real && ln -s real home/l && chown -h 65534 home/l",
                        "home/l/x", EACCES, nullptr, "home/real/x"},
            BeneathCase{"AnotherUsersFolder", "mkdir home/a && chown 65534 home/a", "home/a/x", EACCES, nullptr,
                        "home/a/x"},
            BeneathCase{"AFolderWritableThroughItsAcl", "mkdir home/a && setfacl -m u:65534:rwx home/a", "home/a/x",
                        EACCES, nullptr, "home/a/x"},
            BeneathCase{"AFolderWhoseAclIsMaskedToReading", "mkdir home/a && setfacl -m u:65534:rwx,m::rx home/a",
                        "home/a/x", 0, "home/a/x", "home/x"},
            BeneathCase{"AHomeWritableThroughItsAcl", "setfacl -m u:65534:rwx home", "home/x", EACCES, nullptr,
                        "home/x"},
            BeneathCase{"ALinkLoop", "ln -s Desktop home/Desktop", "home/Desktop", ELOOP, nullptr, "home/x"},
            BeneathCase{"AFileOnTheWay", "touch home/f", "home/f/x", ENOTDIR, nullptr, "home/f/x"}),
        testing::Values(StepWalk{"ThroughTheKernel", OpenStepThroughTheKernel},
                        StepWalk{"StepByStep", OpenStepByStep})),
    [](const testing::TestParamInfo<std::tuple<BeneathCase, StepWalk>>& info) {
        return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
    });

// What confines root's walk even where a folder on the way were swapped
// meanwhile: the kernel refuses every way out of the home's descriptor.
TEST_F(UntrustedPlaces, TheKernelsStepNeverLeavesTheFolderItStartsIn)
{
    std::filesystem::create_directories(Root.PathOf("home/a"));
    std::filesystem::create_directories(Root.PathOf("out"));
    std::filesystem::create_directory_symlink(Root.PathOf("out"), Root.PathOf("home/absolute"));
    const int home = open(Root.PathOf("home").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(home, 0);
    const int probe = OpenStepThroughTheKernel(home, "a", home, "a");
    if (probe < 0 && (errno == ENOSYS || errno == EPERM)) {
        close(home);
        GTEST_SKIP() << "the kernel refuses openat2 here: " << std::strerror(errno);
    }
    EXPECT_GE(probe, 0);
    close(probe);
    for (const char* way : {"a/../../out", "..", "absolute/.", "/proc/self/cwd"}) {
        errno = 0;
        const int fd = OpenStepThroughTheKernel(home, way, home, way);
        EXPECT_EQ(fd, -1) << way;
        EXPECT_EQ(errno, EXDEV) << way;
        if (fd >= 0)
            close(fd);
    }
    close(home);
}

// Dotfile managers link root's files in from a folder of root's own.
TEST_F(AsRoot, ReadsRootsUserDirsFileThroughRelativeLinksOfRootsOwn)
{
    std::filesystem::create_directories(Home() + "/dotfiles/config");
    Root.WriteFile(Home() + "/dotfiles/config/dirs", "XDG_DESKTOP_DIR=\"$HOME/Linked\"\n");
    std::filesystem::create_symlink("dirs", Home() + "/dotfiles/config/user-dirs.dirs");
    std::filesystem::create_directory_symlink("dotfiles/config", Home() + "/.config");
    EXPECT_EQ(ResolveFolderPath(CSIDL_DESKTOP), Home() + "/Linked");
    EXPECT_TRUE(IsDirectoryPath(Home() + "/Linked"));
    EXPECT_EQ(TakeUserDirsRefusal(), "");
}

// A file read as root, and every directory on its way, is writable by no one
// but root: a group write bit passes only for root's own private group, a
// sticky directory only for an entry of root's.
struct WritableCase {
    const char* Name;
    const char* Path; // below the home: "" is the home, ".config", the file
    mode_t Mode;
    gid_t Group;
    bool Read;
    const char* Acl = nullptr;          // setfacl's -m for the path, or none
    const char* RootsGroupMembers = ""; // whom group root lists
};

void PrintTo(const WritableCase& c, std::ostream* out) { *out << c.Name; }

class AsRootUserDirsWritable : public AsRoot, public testing::WithParamInterface<WritableCase> {};

TEST_P(AsRootUserDirsWritable, IsReadOnlyWhereNoOneElseMayWrite)
{
    const WritableCase& c = GetParam();
    std::filesystem::create_directories(Home() + "/.config");
    Root.WriteFile(Home() + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Planted\"\n");
    const std::string path = Home() + (*c.Path != '\0' ? "/" : "") + c.Path;
    ASSERT_EQ(chown(path.c_str(), 0, c.Group), 0);
    ASSERT_EQ(chmod(path.c_str(), c.Mode), 0);
    if (c.Acl != nullptr) {
        ASSERT_EQ(std::system(("setfacl -m " + std::string(c.Acl) + " " + ShellQuoted(path)).c_str()), 0)
            << "setfacl is in Debian's acl package";
    }
    std::unique_ptr<RootsGroupWithMembers> group;
    if (*c.RootsGroupMembers != '\0')
        group.reset(new RootsGroupWithMembers(c.RootsGroupMembers));
    if (c.Read) {
        EXPECT_EQ(ResolveFolderPath(CSIDL_DESKTOP), Home() + "/Planted");
    } else {
        for (const int folder : kUserDirsFolders)
            EXPECT_EQ(ResolveFolderPath(folder), "Permission denied") << "folder " << folder;
        EXPECT_FALSE(PathExists(Home() + "/Planted"));
    }
}

// Group 50 is Debian's "staff", of which root is no private member.
INSTANTIATE_TEST_SUITE_P(Modes, AsRootUserDirsWritable,
    testing::Values(WritableCase{"FileOfRootsAlone", ".config/user-dirs.dirs", 0644, 0, true},
                    WritableCase{"FileWritableByOthers", ".config/user-dirs.dirs", 0666, 0, false},
                    WritableCase{"FileWritableByGroupStaff", ".config/user-dirs.dirs", 0664, 50, false},
                    WritableCase{"FileWritableByRootsOwnGroup", ".config/user-dirs.dirs", 0664, 0, true},
                    WritableCase{"DirectoryWritableByOthers", ".config", 0777, 0, false},
                    WritableCase{"DirectoryWritableByGroupStaff", ".config", 02775, 50, false},
                    WritableCase{"StickyDirectoryForRootsFile", ".config", 01777, 0, true},
                    WritableCase{"HomeWritableByOthers", "", 0777, 0, false},
                    // With an ACL the group bits are its mask; each entry
                    // counts with the rights the mask leaves it.
                    WritableCase{"FileWritableThroughItsAcl", ".config/user-dirs.dirs", 0644, 0, false, "u:nobody:rw"},
                    WritableCase{"FileWritableByAGroupThroughItsAcl", ".config/user-dirs.dirs", 0644, 0, false,
                                 "g:staff:rw"},
                    WritableCase{"FileWhoseAclIsMaskedToReading", ".config/user-dirs.dirs", 0644, 0, true,
                                 "u:nobody:rw,m::r"},
                    WritableCase{"FileWhoseAclNamesRootAgain", ".config/user-dirs.dirs", 0644, 0, true, "u:root:rw"},
                    WritableCase{"DirectoryWritableThroughItsAcl", ".config", 0755, 0, false, "u:nobody:rwx"},
                    WritableCase{"HomeWritableThroughItsAcl", "", 0755, 0, false, "u:nobody:rwx"},
                    // Root's group is root's own only while it lists no one else.
                    WritableCase{"FileWritableByRootsGroupWithAnotherMember", ".config/user-dirs.dirs", 0664, 0, false,
                                 nullptr, "nobody"}),
    [](const testing::TestParamInfo<WritableCase>& info) { return std::string(info.param.Name); });

// Some containers give root "/" for a home: that is the whole machine, and
// no place to make folders in.
TEST_F(AsRoot, AHomeThatIsTheWholeMachineGetsNoFolders)
{
    const RootsHome slash("/");
    setenv("XDG_CACHE_HOME", Root.PathOf("cache").c_str(), 1);
    EXPECT_EQ(ResolveFolderPath(CSIDL_INTERNET_CACHE), "Permission denied");
    EXPECT_FALSE(PathExists(Root.PathOf("cache")));
}

TEST_F(AsRoot, MachineWideFoldersAreLookedUpAsBefore)
{
    EXPECT_EQ(ResolveFolderPath(CSIDL_COMMON_APPDATA), "/usr/share");
}

// A user-dirs.dirs that is there but can't be read as a file names folders
// no one can know: the user's folders get its error text.
struct UnreadableCase {
    const char* Name;
    void (*Make)(const std::string& path);
    const char* Text;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.Name; }

class UnreadableUserDirs : public UntrustedPlaces, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableUserDirs, GiveTheUsersFoldersItsErrorAndCreateNothing)
{
    std::filesystem::create_directories(Home() + "/.config");
    GetParam().Make(Home() + "/.config/user-dirs.dirs");
    for (const int folder : kUserDirsFolders)
        EXPECT_EQ(ResolveFolderPath(folder), GetParam().Text) << "folder " << folder;
    for (const char* name : {"Desktop", "Documents", "Music", "Videos", "Pictures", "Templates"})
        EXPECT_FALSE(PathExists(Home() + "/" + name)) << name;
    // The folders that don't come from the file are as always.
    EXPECT_EQ(ResolveFolderPath(CSIDL_FONTS), Home() + "/.local/share/fonts");
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableUserDirs,
    testing::Values(
        UnreadableCase{"Directory", [](const std::string& path) { std::filesystem::create_directory(path); },
                       "Is a directory"},
        UnreadableCase{"Fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
                       "Permission denied"},
        UnreadableCase{"LinkToADevice",
                       [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); },
                       "Permission denied"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.Name); });

TEST_F(UntrustedPlaces, AHomeThatIsntThereGetsNoFoldersButElsewhereStillDoes)
{
    const std::string home = Root.PathOf("gone");
    setenv("HOME", home.c_str(), 1);
    for (const int folder : kHomeFolders)
        EXPECT_EQ(ResolveFolderPath(folder), "No such file or directory") << "folder " << folder;
    EXPECT_EQ(ResolveFolderPath(CSIDL_PROFILE), "No such file or directory");
    EXPECT_FALSE(PathExists(home));

    // A base directory outside the home is still shown where it is, but
    // made nowhere: no home, no folder of the user's.
    setenv("XDG_DATA_HOME", Root.PathOf("data").c_str(), 1);
    EXPECT_EQ(ResolveFolderPath(CSIDL_FONTS), "No such file or directory");
    std::filesystem::create_directories(Root.PathOf("data/fonts"));
    EXPECT_EQ(ResolveFolderPath(CSIDL_FONTS), Root.PathOf("data") + "/fonts");
}

// A character below 0x20 in a path: Windows calls such a name invalid, and a
// line feed would split the list's line in two.
struct ControlCase {
    const char* Name;
    const char* Variable;
    const char* Value; // "@" stands for the test's root
    int Folder;
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.Name; }

class ControlCharacters : public UntrustedPlaces, public testing::WithParamInterface<ControlCase> {};

TEST_P(ControlCharacters, AreAnInvalidArgumentAndCreateNothing)
{
    std::string value = GetParam().Value;
    value.replace(value.find('@'), 1, Root.GetPath());
    if (std::string(GetParam().Variable) == "user-dirs.dirs") {
        std::filesystem::create_directories(Home() + "/.config");
        Root.WriteFile(Home() + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + value + "\"\n");
    } else {
        setenv(GetParam().Variable, value.c_str(), 1);
    }
    EXPECT_EQ(ResolveFolderPath(GetParam().Folder), "Invalid argument");
    EXPECT_FALSE(PathExists(Root.PathOf("evil"))) << "nothing made on the way";
}

INSTANTIATE_TEST_SUITE_P(Paths, ControlCharacters,
    testing::Values(
        ControlCase{"LineFeedForgingALine", "XDG_CACHE_HOME", "@/evil\nProfile\t/etc", CSIDL_INTERNET_CACHE},
        ControlCase{"TabInTheHome", "HOME", "@/evil\tname", CSIDL_PERSONAL},
        ControlCase{"EscapeInADataHome", "XDG_DATA_HOME", "@/evil\x1b[2J", CSIDL_FONTS},
        ControlCase{"UnitSeparatorInUserDirs", "user-dirs.dirs", "@/evil\x1f", CSIDL_DESKTOP},
        // A CR after the quotes (a file saved with CR LF line ends) is part
        // of the value to the shell that sources the file, as to this reader.
        ControlCase{"CarriageReturnAfterTheQuotesInUserDirs", "user-dirs.dirs", "@/evil\"\r\"", CSIDL_DESKTOP}),
    [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.Name); });

} // namespace
