// The Windows core, run under Wine from its Unix path the way a Wine user
// starts a program, for what Wine's CreateProcess can't start from inside:
// an executable whose path passes MAX_PATH.
//
// QUILLANE_WINDOWS_LIST_PROBE names the Windows build's folder_list_probe.exe
// and QUILLANE_WINE_RUN the script that runs it (the test command sets both).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/test_locales.h"

namespace {

TEST(WindowsProbe, AnExecutablePathThatDoesntFitThePathBufferFindsNoConfiguration)
{
    const char* const probe = std::getenv("QUILLANE_WINDOWS_LIST_PROBE");
    const char* const wineRun = std::getenv("QUILLANE_WINE_RUN");
    if (probe == nullptr || wineRun == nullptr)
        GTEST_SKIP() << "QUILLANE_WINDOWS_LIST_PROBE and QUILLANE_WINE_RUN are not set: no Windows build to run";

    // As Windows sees it, Z: and the Unix path: past 260 characters inside
    // the name of the probe's own folder, so that the cut path would name
    // the parent folder's Quillane.ini.
    TempDir dir;
    const std::string parent = dir.PathOf(std::string(230 - dir.GetPath().size(), 'p'));
    const std::string own = parent + "/" + std::string(60, 'd');
    std::filesystem::create_directories(own);
    ASSERT_LT(parent.size() + 2, 259u);
    ASSERT_GT(own.size() + 2, 260u);
    TempDir::WriteFileAt(parent + "/Quillane.ini", "[Quillane]\r\nWrong=40\r\n");
    TempDir::WriteFileAt(own + "/Quillane.ini", "[Quillane]\r\nRight=40\r\n");
    std::filesystem::copy_file(probe, own + "/folder_list_probe.exe");

    const ProgramRun run = RunCommand(ShellQuoted(wineRun) + " " + ShellQuoted(own + "/folder_list_probe.exe"));
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "missing\t\r\n") << "an executable path that didn't fit counts as a failed call";
}

// The system's language, as Wine takes it from LANG for the programs it
// runs: German for a German LANG (the locale made for the test), and the
// texts in it, where the Linux layer takes it from the system's locale
// files (BadEnvironment's SystemLanguage rows).
TEST(WindowsProbe, UnderWineAGermanLangGivesGermanErrorTexts)
{
    const char* const probe = std::getenv("QUILLANE_WINDOWS_LANGUAGE_PROBE");
    const char* const wineRun = std::getenv("QUILLANE_WINE_RUN");
    if (probe == nullptr || wineRun == nullptr)
        GTEST_SKIP() << "QUILLANE_WINDOWS_LANGUAGE_PROBE and QUILLANE_WINE_RUN are not set: no Windows build to run";
    TempDir dir;
    const std::string locales = dir.PathOf("locales");
    if (!MakeLocale(locales, "de_DE", "UTF-8"))
        GTEST_SKIP() << "localedef can't make de_DE.UTF-8 here";
    const ProgramRun english = RunCommand("env -u LANG -u LC_ALL -u LC_MESSAGES " + ShellQuoted(wineRun) + " "
                                          + ShellQuoted(probe));
    // Wine's texts end in CR LF, and a text-mode stdout makes its LF CR LF.
    EXPECT_EQ(english.Output, "0409\tFile not found.\r\r\n");
    const ProgramRun german = RunCommand("env -u LC_ALL -u LC_MESSAGES LOCPATH=" + ShellQuoted(locales)
                                         + " LANG=de_DE.UTF-8 " + ShellQuoted(wineRun) + " " + ShellQuoted(probe));
    EXPECT_EQ(german.Output, "0407\tDatei nicht gefunden.\r\r\n");
}

} // namespace
