// quillane through a pipe in a hostile environment: a home that is missing,
// relative, unwritable or too long, a user-dirs.dirs of garbage, and a
// Quillane.ini that can't be read. Each row says what the list must show.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/private_system_dirs.h"
#include "support/roots_home.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_locales.h"

namespace {

// Runs quillane, copied into `folder`, with `environment` before it (as
// env(1) takes it), as root's unprivileged stand-in when `unprivileged`;
// its standard error into the file `errors`, where one is named.
ProgramRun RunQuillane(const TempDir& folder, const std::string& environment, bool unprivileged = false,
                       const std::string& errors = std::string())
{
    folder.CopyIn(QUILLANE_PROGRAM, "quillane");
    // Root reads and writes anything; the rows about permissions need a user
    // for whom they count.
    const std::string user = unprivileged && geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string command = "cd " + ShellQuoted(folder.GetPath()) + " && " + user + "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME "
                                + "-u XDG_CACHE_HOME " + environment + " ./quillane"
                                + (errors.empty() ? std::string() : " 2>" + ShellQuoted(errors));
    return RunCommand(command);
}

std::string PasswordHome(bool unprivileged)
{
    const passwd* const entry = getpwuid(unprivileged && geteuid() == 0 ? 65534 : getuid());
    return entry != nullptr ? entry->pw_dir : "(no entry)";
}

class BadEnvironment : public testing::Test {
protected:
    void SetUp() override
    {
        // Readable and enterable by the unprivileged user too.
        chmod(Folder.GetPath().c_str(), 0755);
    }
    TempDir Folder;
    // Where the test runs as root, root's home is the test's.
    RootsHome RootHome{Folder.PathOf("home")};
};

TEST_F(BadEnvironment, WithoutAnAbsoluteHomeTheProfileIsThePasswordDatabasesHome)
{
    Folder.WriteFile("Quillane.ini", "[Quillane]\nProfile=40\n");
    // Root's is the test's own here; another user's may not exist
    // (/nonexistent), which is then what the line says.
    std::filesystem::create_directory(Folder.PathOf("home"));
    const std::string home = PasswordHome(false);
    const std::string expected = IsDirectoryPath(home) ? home : "No such file or directory";
    for (const char* variable : {"-u HOME", "HOME=", "HOME=relative/home"}) {
        const ProgramRun run = RunQuillane(Folder, variable);
        EXPECT_EQ(run.Output, "Profile\t" + expected + "\n") << variable;
        EXPECT_EQ(run.ExitCode, 0);
    }
}

TEST_F(BadEnvironment, AnUnwritableHomeGivesPermissionDenied)
{
    const std::string home = Folder.PathOf("home");
    std::filesystem::create_directory(home);
    chmod(home.c_str(), 0555);
    Folder.WriteFile("Quillane.ini", "[Quillane]\nFonts=20\nProfile=40\n");
    const ProgramRun run = RunQuillane(Folder, "HOME=" + home, true);
    EXPECT_EQ(run.Output, "Fonts\tPermission denied\nProfile\t" + home + "\n");
    EXPECT_EQ(run.ExitCode, 0);
}

TEST_F(BadEnvironment, AHomeTooLongForThePathBufferGivesFileNameTooLong)
{
    const std::string home = Folder.PathOf(std::string(253 - Folder.GetPath().size(), 'h'));
    std::filesystem::create_directory(home);
    Folder.WriteFile("Quillane.ini", "[Quillane]\nDesktop=0\nProfile=40\n");
    const ProgramRun run = RunQuillane(Folder, "HOME=" + home);
    // The home, 254 bytes, fits with its NUL; its Desktop doesn't.
    EXPECT_EQ(run.Output, "Desktop\tFile name too long\nProfile\t" + home + "\n");
    EXPECT_FALSE(PathExists(home + "/Desktop"));
}

TEST_F(BadEnvironment, AUserDirsFileOfGarbageLeavesTheDefaults)
{
    const std::string home = Folder.PathOf("home");
    std::filesystem::create_directories(home + "/.config");
    Folder.WriteFile("home/.config/user-dirs.dirs", "\x7f\x45\x4c\x46\x01\xff\x00XDG_DESKTOP_DIR=\"\n\"$HOME\x00/x\"\n"
                                                    "XDG_DESKTOP_DIR=$HOME/bare\nXDG_DESKTOP_DIR=\"~/tilde\"\n");
    Folder.WriteFile("Quillane.ini", "[Quillane]\nDesktop=0\n");
    const ProgramRun run = RunQuillane(Folder, "HOME=" + home);
    EXPECT_EQ(run.Output, "Desktop\t" + home + "/Desktop\n");
}

TEST_F(BadEnvironment, AUserDirsFileThatCantBeReadGivesItsErrorAndCreatesNothing)
{
    const std::string home = Folder.PathOf("home");
    std::filesystem::create_directories(home + "/.config");
    const std::string file = Folder.WriteFile("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    chmod(file.c_str(), 0);
    // A home the user owns, where the defaults could otherwise be made.
    if (geteuid() == 0) {
        for (const std::string& path : {home, home + "/.config"})
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    Folder.WriteFile("Quillane.ini", "[Quillane]\nDesktop=0\nDocuments=5\n");
    const ProgramRun run = RunQuillane(Folder, "HOME=" + home, true);
    EXPECT_EQ(run.Output, "Desktop\tPermission denied\nDocuments\tPermission denied\n");
    EXPECT_FALSE(PathExists(home + "/Desktop"));
    EXPECT_FALSE(PathExists(home + "/Documents"));
}

// `text` with every "{F}" replaced by `folder`.
std::string WithFolder(std::string text, const std::string& folder)
{
    for (std::string::size_type at; (at = text.find("{F}")) != std::string::npos;)
        text.replace(at, 3, folder);
    return text;
}

// Made as root before a run as the unprivileged user: `own` gives what it
// names to that user, where the test is root (else it is the user's anyway).
const char kOwn[] = "own() { if [ \"$(id -u)\" = 0 ]; then chown -R -h 65534:65534 \"$@\"; fi; }; ";

// As root, a user-dirs.dirs that is refused gives the folders it names the
// error text, and the program says once on standard error which file it
// refused and why, as it says why the dialog's module was refused.
struct RefusedUserDirsCase {
    const char* Name;
    const char* Change; // a shell command run in the test's folder
    const char* Why;    // after the file's path, with {F} for the test's folder
};

void PrintTo(const RefusedUserDirsCase& c, std::ostream* out) { *out << c.Name; }

class RootsRefusedUserDirs : public BadEnvironment, public testing::WithParamInterface<RefusedUserDirsCase> {};

TEST_P(RootsRefusedUserDirs, SaysWhichFileAndWhyOnceOnStandardError)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "these rows hold what root reads; run the tests as root to check them";
    const std::string home = Folder.PathOf("home");
    std::filesystem::create_directories(home + "/.config");
    Folder.WriteFile("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Planted\"\n");
    ASSERT_EQ(std::system(("cd " + ShellQuoted(Folder.GetPath()) + " && " + GetParam().Change).c_str()), 0);
    Folder.WriteFile("Quillane.ini", "[Quillane]\nDesktop=0\nDocuments=5\nFonts=20\n");
    const std::string errors = Folder.PathOf("errors.txt");
    const ProgramRun run = RunQuillane(Folder, "HOME=" + home, false, errors);
    EXPECT_EQ(run.Output, "Desktop\tPermission denied\nDocuments\tPermission denied\nFonts\t" + home
                              + "/.local/share/fonts\n");
    EXPECT_EQ(ReadWholeFile(errors), "quillane: the user folders can't be read: " + home
                                         + "/.config/user-dirs.dirs: " + WithFolder(GetParam().Why, Folder.GetPath())
                                         + "\n");
    EXPECT_FALSE(PathExists(home + "/Planted"));
}

INSTANTIATE_TEST_SUITE_P(Files, RootsRefusedUserDirs,
    testing::Values(
        RefusedUserDirsCase{"ALinkToAnotherUsersFile",
                            "cp home/.config/user-dirs.dirs theirs && chown 65534 theirs"
                            " && ln -sf ../../theirs home/.config/user-dirs.dirs",
                            "owned by another user"},
        RefusedUserDirsCase{"AFifo", "rm home/.config/user-dirs.dirs && mkfifo home/.config/user-dirs.dirs",
                            "not a regular file"},
        RefusedUserDirsCase{"AFileWritableByGroupStaff",
                            "chgrp staff home/.config/user-dirs.dirs && chmod 0664 home/.config/user-dirs.dirs",
                            "writable by group staff"},
        RefusedUserDirsCase{"AConfigFolderWritableByOthers", "chmod 0777 home/.config",
                            "its folder {F}/home/.config is writable by others"},
        RefusedUserDirsCase{"AFileWritableThroughItsAcl", "setfacl -m u:nobody:rw home/.config/user-dirs.dirs",
                            "writable through its ACL"},
        RefusedUserDirsCase{"ALinkOfAnotherUsersOnTheWay",
                            "mv home/.config home/real && ln -s real home/.config && chown -h 65534 home/.config",
                            "{F}/home/.config is a symbolic link of another user's"}),
    [](const testing::TestParamInfo<RefusedUserDirsCase>& info) { return std::string(info.param.Name); });

// An ordinary user's folders are made wherever the system lets that user
// make them, as Windows' shell makes them, and where it doesn't the line is
// the system's own error. Run as nobody where the test is root.
struct UsersFolderCase {
    const char* Name;
    const char* Setup;       // a shell command run in the test's folder, with `own`
    const char* Environment; // with {F} for the test's folder
    const char* Entry;       // of Quillane.ini
    const char* Line;        // the list's line, with {F}
    const char* Made;        // below the test's folder: a folder afterwards, or nullptr
    const char* NotMade;     // below the test's folder
    bool AsRootOnly;         // where the rule needs a folder of someone else's
};

void PrintTo(const UsersFolderCase& c, std::ostream* out) { *out << c.Name; }

class UsersFolders : public BadEnvironment, public testing::WithParamInterface<UsersFolderCase> {};

TEST_P(UsersFolders, AreMadeWhereverTheSystemLetsTheUser)
{
    const UsersFolderCase& c = GetParam();
    if (c.AsRootOnly && geteuid() != 0)
        GTEST_SKIP() << "only root can give the test a folder of someone else's";
    ASSERT_EQ(std::system(("cd " + ShellQuoted(Folder.GetPath()) + " && " + kOwn + c.Setup).c_str()), 0);
    Folder.WriteFile("Quillane.ini", std::string("[Quillane]\n") + c.Entry + "\n");
    const ProgramRun run = RunQuillane(Folder, WithFolder(c.Environment, Folder.GetPath()), true);
    EXPECT_EQ(run.Output, WithFolder(c.Line, Folder.GetPath()) + "\n");
    if (c.Made != nullptr) {
        EXPECT_TRUE(IsDirectoryPath(Folder.PathOf(c.Made))) << c.Made;
    }
    EXPECT_FALSE(PathExists(Folder.PathOf(c.NotMade))) << c.NotMade;
}

INSTANTIATE_TEST_SUITE_P(Places, UsersFolders,
    testing::Values(
        UsersFolderCase{"AHomeBelowAFolderOfMode0711", "mkdir -m 0711 closed && mkdir closed/home && own closed/home",
                        "HOME={F}/closed/home", "Documents=5", "Documents\t{F}/closed/home/Documents",
                        "closed/home/Documents", "closed/Documents", false},
        UsersFolderCase{"ALocalFolderLinkedToAnotherDisk",
                        "mkdir home dotlocal && ln -s \"$PWD/dotlocal\" home/.local && own home dotlocal",
                        "HOME={F}/home", "Fonts=20", "Fonts\t{F}/home/.local/share/fonts", "dotlocal/share/fonts",
                        "home/fonts", false},
        UsersFolderCase{"ADataHomeInAFolderForEveryone", "mkdir home && own home && mkdir -m 1777 tmp",
                        "HOME={F}/home XDG_DATA_HOME={F}/tmp/x/share", "Fonts=20", "Fonts\t{F}/tmp/x/share/fonts",
                        "tmp/x/share/fonts", "home/.local", false},
        UsersFolderCase{"PicturesOnADiskOfTheUsers",
                        "mkdir -p home/.config srv && printf 'XDG_PICTURES_DIR=\"%s/srv/pics\"\\n' \"$PWD\""
                        " > home/.config/user-dirs.dirs && own home srv",
                        "HOME={F}/home", "Pictures=39", "Pictures\t{F}/srv/pics", "srv/pics", "home/Pictures", false},
        // A disk that isn't mounted: its mount point is root's.
        UsersFolderCase{"PicturesOnAMissingDisk",
                        "mkdir -p home/.config media && printf 'XDG_PICTURES_DIR=\"%s/media/disk/pics\"\\n' \"$PWD\""
                        " > home/.config/user-dirs.dirs && own home",
                        "HOME={F}/home", "Pictures=39", "Pictures\tPermission denied", nullptr, "media/disk", true},
        UsersFolderCase{"ALinkLoopInTheHome", "mkdir home && ln -s Desktop home/Desktop && own home", "HOME={F}/home",
                        "Desktop=0", "Desktop\tToo many levels of symbolic links", nullptr, "home/Documents", false},
        // A link to a folder that isn't there is no folder, and stays: as
        // mkdir -p says, "File exists".
        UsersFolderCase{"ADanglingLinkInTheHome", "mkdir home && ln -s \"$PWD/gone/desk\" home/Desktop && own home",
                        "HOME={F}/home", "Desktop=0", "Desktop\tFile exists", nullptr, "gone", false},
        // As the system's mkdir says of such a path.
        UsersFolderCase{"DotDotAfterAMissingFolder", "mkdir home && own home", "HOME={F}/home XDG_DATA_HOME={F}/home/n2/../x",
                        "Fonts=20", "Fonts\tNo such file or directory", nullptr, "home/n2", false}),
    [](const testing::TestParamInfo<UsersFolderCase>& info) { return std::string(info.param.Name); });

TEST_F(BadEnvironment, AHomeThatDoesntExistIsNotMade)
{
    const std::string home = Folder.PathOf("path/that/does/not/exist");
    Folder.WriteFile("Quillane.ini", "[Quillane]\nDesktop=0\nProfile=40\n");
    const ProgramRun run = RunQuillane(Folder, "HOME=" + home);
    EXPECT_EQ(run.Output, "Desktop\tNo such file or directory\nProfile\tNo such file or directory\n");
    EXPECT_FALSE(PathExists(Folder.PathOf("path")));
}

// The password database is the machine's; a private mount namespace of the
// test's own (a user namespace where the test isn't root) lends it another.
TEST_F(BadEnvironment, ARelativeHomeInThePasswordDatabaseIsNoHome)
{
    Folder.WriteFile("passwd", "root:x:0:0:root:relative/home:/bin/sh\n");
    Folder.WriteFile("Quillane.ini", "[Quillane]\nProfile=40\nDesktop=0\n");
    Folder.CopyIn(QUILLANE_PROGRAM, "quillane");
    const std::string inside = "mount --bind passwd /etc/passwd && env -u HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME "
                               "-u XDG_CACHE_HOME ./quillane";
    const std::string namespaceFlags = geteuid() == 0 ? "" : "--map-root-user ";
    const ProgramRun run = RunCommand("cd " + ShellQuoted(Folder.GetPath()) + " && unshare " + namespaceFlags
                                      + "--mount --propagation private sh -c " + ShellQuoted(inside)
                                      + " || echo NO-NAMESPACE");
    if (run.Output == "NO-NAMESPACE\n")
        GTEST_SKIP() << "no private mount namespace here to lend the program another password database";
    EXPECT_EQ(run.Output, "Profile\tNo such file or directory\nDesktop\tNo such file or directory\n");
    EXPECT_FALSE(PathExists(Folder.PathOf("relative")));
}

// Error texts in the system's default language, which the machine's locale
// files set, and never the user's LANG; through a pipe in the user's
// character set, and in the lines the window and the terminal dialog are
// given (the folder list probe's) in UTF-8, which they take to where they
// show them, whatever the system's set is. The files are those of a private
// mount namespace (/etc a throw-away overlay), the locales made for the test
// (de_DE is the ISO-8859-1 one, as on Debian).
struct LanguageCase {
    const char* Name;
    const char* LocaleConf;    // /etc/locale.conf, or null for none
    const char* DefaultLocale; // /etc/default/locale, or null for none
    const char* UserLang;
    const char* Nothing; // the line for folder 999 through the pipe
    const char* Shown;   // the same line as the window and the dialog get it
    const char* UserLcAll = nullptr; // exported beside LANG; null for unset
};

void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.Name; }

class SystemLanguage : public BadEnvironment, public testing::WithParamInterface<LanguageCase> {};

TEST_P(SystemLanguage, GivesTheErrorTextsInTheSystemsLanguage)
{
    const std::string locales = Folder.PathOf("locales");
    if (!MakeLocale(locales, "de_DE", "UTF-8") || !MakeLocale(locales, "de_DE", "ISO-8859-1")
        || !MakeLocale(locales, "en_US", "ISO-8859-1"))
        GTEST_SKIP() << "localedef can't make the locales here (Debian's locales package has their sources)";
    std::filesystem::create_directory_symlink("de_DE.ISO-8859-1", locales + "/de_DE");
    Folder.WriteFile("Quillane.ini", "[Quillane]\nNothing=999\n");
    Folder.CopyIn(QUILLANE_PROGRAM, "quillane");
    Folder.CopyIn(QUILLANE_LIST_PROBE, "folder_list_probe");
    std::string setUp = "rm -f /etc/locale.conf /etc/default/locale";
    if (GetParam().LocaleConf != nullptr)
        setUp += " && printf '%s\\n' " + ShellQuoted(GetParam().LocaleConf) + " > /etc/locale.conf";
    if (GetParam().DefaultLocale != nullptr)
        setUp += " && printf '%s\\n' " + ShellQuoted(GetParam().DefaultLocale) + " > /etc/default/locale";
    // The user's locale is LANG alone here, whatever the caller's LC_* say
    // (dh_auto_test sets LC_ALL).
    const std::string environment = "env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES LOCPATH=" + ShellQuoted(locales)
                                    + " LANG=" + GetParam().UserLang
                                    + (GetParam().UserLcAll != nullptr
                                              ? " LC_ALL=" + ShellQuoted(GetParam().UserLcAll) : std::string())
                                    + " HOME=" + ShellQuoted(Folder.GetPath()) + " ";
    const std::string command = "(" + setUp + ") 2>/dev/null || exit 77; " + environment
                                + ShellQuoted(Folder.PathOf("quillane")) + " && " + environment
                                + ShellQuoted(Folder.PathOf("folder_list_probe")) + " | tail -n +2";
    const ProgramRun run
        = RunCommand(InPrivateSystemDirs(Folder, command, SystemDirsOptions{true, false, std::string()}));
    if (run.ExitCode == kNoPrivateNamespace)
        GTEST_SKIP() << "no private mount namespace here in which /etc can be the test's";
    EXPECT_EQ(run.Output, std::string("Nothing\t") + GetParam().Nothing + "\n" + "Nothing\t" + GetParam().Shown + "\n");
}

// EINVAL's text in German, in UTF-8 and in ISO-8859-1.
const char kGerman[] = "Das Argument ist ung\xC3\xBCltig";
const char kGermanLatin1[] = "Das Argument ist ung\xFCltig";
const char kEnglish[] = "Invalid argument";

INSTANTIATE_TEST_SUITE_P(Files, SystemLanguage,
    testing::Values(
        LanguageCase{"LocaleConfFirst", "LANG=de_DE.UTF-8", "LANG=en_US.UTF-8", "C.UTF-8", kGerman, kGerman},
        LanguageCase{"LocaleConfWithoutLang", "LC_TIME=en_GB.UTF-8", "LANG=de_DE.UTF-8", "C.UTF-8", kGerman, kGerman},
        LanguageCase{"Exported", nullptr, "export LANG=de_DE.UTF-8", "C.UTF-8", kGerman, kGerman},
        LanguageCase{"CommentedOut", nullptr, "#LANG=de_DE.UTF-8", "C.UTF-8", kEnglish, kEnglish},
        // The four pairs of system and user character sets, the first as
        // Debian writes the file; and the C locale.
        LanguageCase{"DebiansDefaultLocale", nullptr, "LANG=\"de_DE.UTF-8\"", "C.UTF-8", kGerman, kGerman},
        LanguageCase{"Latin1SystemUtf8User", nullptr, "LANG=de_DE", "C.UTF-8", kGerman, kGerman},
        LanguageCase{"Utf8SystemLatin1User", nullptr, "LANG=de_DE.UTF-8", "en_US.ISO-8859-1", kGermanLatin1, kGerman},
        LanguageCase{"Latin1SystemLatin1User", nullptr, "LANG=de_DE.ISO-8859-1", "en_US.ISO-8859-1", kGermanLatin1,
                     kGerman},
        LanguageCase{"Latin1SystemAndTheCLocale", nullptr, "LANG=de_DE", "C", kGerman, kGerman},
        LanguageCase{"NotTheUsersLanguage", nullptr, nullptr, "de_DE.UTF-8", kEnglish, kEnglish},
        LanguageCase{"EnglishWhereTheSystemSays", nullptr, "LANG=en_US.UTF-8", "de_DE.UTF-8", kEnglish, kEnglish},
        // LC_ALL, where set and not empty, decides the user's character set
        // over LANG, and never the language.
        LanguageCase{"Utf8LcAllBesideALatin1Lang", nullptr, "LANG=de_DE.UTF-8", "en_US.ISO-8859-1", kGerman,
                     kGerman, "C.UTF-8"},
        LanguageCase{"Latin1LcAllBesideAUtf8Lang", nullptr, "LANG=de_DE.UTF-8", "C.UTF-8", kGermanLatin1, kGerman,
                     "en_US.ISO-8859-1"},
        LanguageCase{"LcAllIsNotTheSystemsLanguage", nullptr, "LANG=en_US.UTF-8", "C.UTF-8", kEnglish, kEnglish,
                     "de_DE.UTF-8"},
        LanguageCase{"AnEmptyLcAllLeavesItToLang", nullptr, "LANG=de_DE.UTF-8", "en_US.ISO-8859-1", kGermanLatin1,
                     kGerman, ""}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.Name); });

TEST_F(BadEnvironment, AQuillaneIniThatCantBeReadGivesAnEmptyList)
{
    // Unreadable for the user, a link to nowhere: found, but nothing to list.
    const std::string ini = Folder.WriteFile("Quillane.ini", "[Quillane]\nProfile=40\n");
    chmod(ini.c_str(), 0);
    const ProgramRun unreadable = RunQuillane(Folder, "HOME=" + Folder.GetPath(), true);
    EXPECT_EQ(unreadable.Output, "");
    EXPECT_EQ(unreadable.ExitCode, 0);

    std::filesystem::remove(ini);
    std::filesystem::create_symlink(Folder.PathOf("nowhere.ini"), ini);
    const ProgramRun dangling = RunQuillane(Folder, "HOME=" + Folder.GetPath());
    EXPECT_EQ(dangling.Output, "");
    EXPECT_EQ(dangling.ExitCode, 0);
}

} // namespace

namespace {

// Valgrind's log without its warnings that it doesn't know openat2 (437 on
// every architecture), each five lines: Debian 12's valgrind (3.19) answers it
// ENOSYS, as an old kernel would, and root's folders are then made by the
// walk that judges each step, which is what memcheck then sees.
std::string WithoutUnknownOpenat2(const std::string& log)
{
    std::istringstream lines(log);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("WARNING: unhandled") != std::string::npos && line.size() > 12
            && line.compare(line.size() - 12, 12, "syscall: 437") == 0) {
            for (int i = 0; i < 4 && std::getline(lines, line);)
                ++i;
            continue;
        }
        kept += line + "\n";
    }
    return kept;
}

TEST(QuillaneUnderValgrind, TheShippedListIsCleanUnderMemcheck)
{
#ifdef QUILLANE_SANITIZED
    GTEST_SKIP() << "a sanitizer build can't run under valgrind; the plain build runs this";
#endif
    TempDir folder;
    folder.CopyIn(QUILLANE_PROGRAM, "quillane");
    folder.CopyIn(QUILLANE_DEFAULT_INI, "Quillane.ini");
    std::filesystem::create_directory(folder.PathOf("home"));
    const std::string log = folder.PathOf("valgrind.log");
    // The shipped list names the machine-wide folders: as root, where a
    // fault can't reach the machine's own.
    const std::string command = InPrivateSystemDirs(folder,
        "cd " + ShellQuoted(folder.GetPath()) + " && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="
            + ShellQuoted(folder.PathOf("home")) + " valgrind --quiet --error-exitcode=99 --leak-check=full "
            + "--errors-for-leak-kinds=definite,indirect --log-file=" + ShellQuoted(log) + " ./quillane > lines.txt");
    const int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoPrivateNamespace)
        GTEST_SKIP() << "run as root, and no private mount namespace in which /usr/share and /etc are throw-away";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadWholeFile(log);
    EXPECT_EQ(WithoutUnknownOpenat2(ReadWholeFile(log)), "");
    // One line per entry of the shipped file, 56 of them.
    const std::string lines = ReadWholeFile(folder.PathOf("lines.txt"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 56);
}

} // namespace
