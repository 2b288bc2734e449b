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
#include <string>

#include "support/private_system_dirs.h"
#include "support/roots_home.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_locales.h"

namespace {

// Runs quillane, copied into `folder`, with `environment` before it (as
// env(1) takes it), as root's unprivileged stand-in when `unprivileged`.
ProgramRun RunQuillane(const TempDir& folder, const std::string& environment, bool unprivileged = false)
{
    folder.CopyIn(QUILLANE_PROGRAM, "quillane");
    // Root reads and writes anything; the rows about permissions need a user
    // for whom they count.
    const std::string user = unprivileged && geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string command = "cd " + ShellQuoted(folder.GetPath()) + " && " + user + "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME "
                                + "-u XDG_CACHE_HOME " + environment + " ./quillane";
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
    EXPECT_EQ(ReadWholeFile(log), "");
    // One line per entry of the shipped file, 56 of them.
    const std::string lines = ReadWholeFile(folder.PathOf("lines.txt"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 56);
}

} // namespace
