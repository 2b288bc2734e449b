// Our GetPrivateProfileSectionA held byte for byte against the Windows one:
// profile_probe.exe, run under Wine, prints what the system's reader returns
// for each case of a corpus; the same cases go through ours here.
//
// The Windows side comes from the Windows build: QUILLANE_PROFILE_PROBE names
// profile_probe.exe and QUILLANE_WINE_RUN the script that runs it (the test
// command sets both). Without them there is nothing to compare with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_text.h"
#include "win32_api.h"

namespace {

using namespace std::string_literals;

// Runs two implementations of one call over the same files and buffer sizes and sorts their
// disagreements. The corpus is written to a temporary directory, every file is paired with every
// size, and the pairs go both into a vector and into a manifest that the probe works through in a
// single run. Results are matched by position alone, so the vector, the manifest and the probe's
// output must keep the same order. A mismatch is either put down to the file's stated reason,
// recognised as an exact fit, or kept as a difference, which fails the test.
struct CorpusFile {
    CorpusFile(std::string name, std::string bytes, std::string section = "Quillane", std::string differsBecause = "")
        : Name(std::move(name)), Bytes(std::move(bytes)), Section(std::move(section)),
          DiffersBecause(std::move(differsBecause))
    {
    }
    // Also the file's name on disk, so it must be unique: two entries of one name would share a
    // path, and both readers run after all files are written.
    std::string Name;
    std::string Bytes;
    std::string Section;
    // Why the two readers rightly differ on this file, or empty.
    std::string DiffersBecause;
};

std::vector<CorpusFile> Corpus()
{
    const std::string h = "[Quillane]\r\n";
    // Rows with a NUL inside need the s suffix, or the text would end at the NUL. Literals are
    // split where a digit would join the escape before it, as in "2\0" "0". A row that states a
    // reason has to spell out the section too, as the reason is the last argument.
    std::vector<CorpusFile> corpus = {
        {"CrLf", h + "Desktop=0\r\nFonts=20\r\n"},
        {"Lf", "[Quillane]\nDesktop=0\nFonts=20\n"},
        {"CrOnly", "[Quillane]\rDesktop=0\rFonts=20\r"},
        {"MixedLineEnds", "[Quillane]\r\n\nDesktop=0\r\r\nFonts=20\n\r"},
        {"NoFinalLineEnd", h + "Desktop=0\r\nFonts=20"},
        {"BlankLines", h + "\r\n\r\n  \r\nDesktop=0\r\n\t\r\nFonts=20\r\n\r\n"},
        {"BlanksAroundLineAndEquals", h + " \t Desktop \t= \t0 \t\r\n"},
        {"ControlBlanks", h + "\x0b\x0c" "Desktop\x1a=\x1a" "0\x1a\r\n"},
        {"EofCharacterInside", h + "A=1\r\n\x1a\r\nB=2\r\n"},
        {"InnerBlanks", h + "My Desktop=0  0\r\n"},
        {"Comments", h + ";Desktop=0\r\n  ;Fonts=20\r\nProfile=40\r\n#Hash=1\r\n"},
        {"CommentedHeader", ";[Quillane]\r\nA=1\r\n[Quillane]\r\nB=2\r\n"},
        {"NoEquals", h + "just some text\r\n"},
        {"EmptyKey", h + "=5\r\n"},
        {"EmptyKeysTwice", h + "=5\r\n=6\r\nA=1\r\n=7\r\n", "Quillane",
         "Wine drops an empty-key line right after another one"},
        {"OnlyEquals", h + "=\r\n===\r\n", "Quillane", "Wine drops an empty-key line right after another one"},
        {"LaterEquals", h + "A=B=C\r\n"},
        {"Quotes", h + "A=\"1\"\r\n'B'='2'\r\n\"C\"\r\n"},
        {"DuplicateKeys", h + "A=1\r\nA=2\r\nA=1\r\n"},
        {"SectionCase", "[qUILLANE]\r\nA=1\r\n"},
        {"HeaderBlanks", "[  Quillane  ]\r\nA=1\r\n"},
        {"RequestedNameWithBlanks", "[Quillane]\r\nA=1\r\n", " Quillane "},
        {"RepeatedSection", "[Quillane]\r\nA=1\r\n[Other]\r\nB=2\r\n[quillane]\r\nC=3\r\n"},
        {"KeysBeforeAnyHeader", "A=1\r\n[Quillane]\r\nB=2\r\n"},
        {"TextAfterBracket", "[Quillane] trailing ] text\r\nA=1\r\n"},
        {"UnclosedHeader", "[Quillane]\r\n[Unclosed\r\nA=1\r\n"},
        {"EmptyHeader", "[]\r\nA=1\r\n[Quillane]\r\nB=2\r\n"},
        {"NestedBrackets", "[[Quillane]]\r\nA=1\r\n"},
        {"MissingSection", "[Other]\r\nA=1\r\n"},
        {"EmptySection", "[Quillane]\r\n[Other]\r\nA=1\r\n"},
        {"EmptyFile", ""},
        {"OnlyHeader", "[Quillane]"},
        {"Utf8Bom", "\xEF\xBB\xBF" + h + "A=1\r\n"},
        {"Utf8BomNonAscii", "\xEF\xBB\xBF" + h + "K\xC3\xA4se=1\r\n", "Quillane",
         "Windows converts UTF-8 to the ANSI code page (1252 under Wine); here the code page is UTF-8"},
        {"AnsiNonAscii", h + "K\xE4se=1\r\n\xFC\xF6=2\r\n"},
        {"Utf16Le", Utf16(h + "A=1\r\nB = 2\r\n", false)},
        {"Utf16Be", Utf16(h + "A=1\r\nB = 2\r\n", true)},
        {"Utf16LeOddLength", Utf16(h + "A=1\r\n", false) + "x", "Quillane",
         "Wine reads the odd last byte as a whole unit with whatever follows it in memory (its answer varies from "
         "run to run); here the half unit is dropped"},
        {"NulInName", h + "Fo\0nts=20\r\nDesktop=0\r\n"s},
        {"NulInValue", h + "Fonts=2\0" "0\r\nDesktop=0\r\n"s},
        {"NulAtLineStart", h + "\0A=1\r\nB=2\r\n"s},
        {"NulBeforeEquals", h + "A\0=1\r\n"s},
        {"LongKey", h + std::string(5000, 'k') + "=1\r\n"},
        {"LongValue", h + "A=" + std::string(5000, 'v') + "\r\n"},
        {"OneMegabyteLine", h + "Fonts=20" + std::string(1 << 20, 'x') + "\r\nDesktop=0\r\n"},
        {"FarBeyondTheLimit", h + Repeated("Fonts=20\r\n", 10000)},
        {"HundredThousandLines", h + Repeated("a=40\r\n", 100000)},
        {"ManySections", Repeated("[S]\r\nA=1\r\n", 200) + h + "B=2\r\n"},
        {"Garbage", Garbage(4096, 1)},
        {"GarbageAfterHeader", h + Garbage(2048, 2)},
        {"GarbageBeforeHeader", Garbage(2048, 3) + "\r\n" + h + "A=1\r\n"},
        {"TabsOnly", h + "\t\t\t\r\n\t=\t\r\n"},
        {"FormFeedLines", h + "\f\r\nA=1\f\r\n"},
        {"SemicolonValue", h + "A=;1\r\nB;=2\r\n"},
        {"ShippedStyle", "; comment\r\n; more\r\n[Quillane]\r\nDesktop=0\r\nInternet=1\r\nPrograms=2\r\n"},
    };
    return corpus;
}

// From sizes that cut the first entry to ones that hold whole sections: Desktop=0 and Fonts=20
// with their NULs and the final one take 20 bytes, so 16 cuts them and 24 doesn't. No size is
// below 2, which keeps the unsigned size - 2 further down from wrapping.
const DWORD kSizes[] = {2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 24, 33, 64, 255, 1000, 4096, 32767};

std::string ResultOfOurs(const std::string& path, const std::string& section, DWORD size)
{
    // The filler shows how far the call wrote, which its return value alone wouldn't prove.
    std::vector<unsigned char> buffer(size, 0xAA);
    const DWORD returned =
        GetPrivateProfileSectionA(section.c_str(), reinterpret_cast<char*>(buffer.data()), size, path.c_str());
    std::size_t written = buffer.size();
    // Searched from the end, because the text itself may hold the filler's byte; the NUL that ends
    // a result stops the search.
    while (written > 0 && buffer[written - 1] == 0xAA)
        --written;
    // The form must match the probe's line for line: the count in decimal, a space, then the bytes
    // in hex. A lone A=1 that fits gives "4 413d310000".
    std::string text = std::to_string(returned) + " ";
    char hex[3];
    for (std::size_t i = 0; i < written; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", buffer[i]);
        text += hex;
    }
    return text;
}

// Wine shows the root directory as drive Z:, so /tmp/a.ini becomes Z:\tmp\a.ini. The path must be
// absolute.
std::string WindowsPath(const std::string& path)
{
    std::string windows = "Z:" + path;
    for (char& c : windows) {
        if (c == '/')
            c = '\\';
    }
    return windows;
}

TEST(ProfileConformance, OurReaderGivesWhatTheWindowsOneGives)
{
    const char* const probe = std::getenv("QUILLANE_PROFILE_PROBE");
    const char* const wineRun = std::getenv("QUILLANE_WINE_RUN");
    if (probe == nullptr || wineRun == nullptr)
        GTEST_SKIP() << "QUILLANE_PROFILE_PROBE and QUILLANE_WINE_RUN are not set: no Windows reader to compare with";

    TempDir dir;
    const std::vector<CorpusFile> corpus = Corpus();
    // Keeps a corpus that lost its rows from passing with little compared.
    ASSERT_GE(corpus.size(), 50u);
    struct Case {
        std::size_t File;
        DWORD Size;
        std::string Path;
    };
    std::vector<Case> cases;
    std::ofstream manifest(dir.PathOf("cases.txt"), std::ios::binary);
    for (std::size_t f = 0; f < corpus.size(); ++f) {
        const std::string path = dir.WriteFile(corpus[f].Name + ".ini", corpus[f].Bytes);
        for (const DWORD size : kSizes) {
            cases.push_back({f, size, path});
            // Tabs part the fields because a section name may begin and end with blanks, as "
            // Quillane " does; no field may hold a tab or line feed itself.
            manifest << WindowsPath(path) << '\t' << corpus[f].Section << '\t' << size << '\n';
        }
    }
    // Flushes the manifest before another process reads it.
    manifest.close();

    // The single quotes keep the shell from taking the backslashes as escapes, so none of these
    // paths may contain a single quote. The script's name goes in unquoted and is split at blanks.
    const std::string command = std::string(wineRun) + " '" + probe + "' '" + WindowsPath(dir.PathOf("cases.txt"))
                                + "' > '" + dir.PathOf("windows.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::istringstream windows(ReadWholeFile(dir.PathOf("windows.txt")));

    int compared = 0;
    int exactFits = 0;
    std::vector<std::string> differences;
    std::vector<std::string> named;
    for (const Case& c : cases) {
        std::string theirs;
        ASSERT_TRUE(std::getline(windows, theirs)) << "the probe gave fewer results than cases";
        // A Windows program may end its lines in CR LF, and getline takes off just the LF.
        if (!theirs.empty() && theirs.back() == '\r')
            theirs.pop_back();
        const std::string ours = ResultOfOurs(c.Path, corpus[c.File].Section, c.Size);
        const CorpusFile& file = corpus[c.File];
        ++compared;
        if (ours == theirs)
            continue;
        // Comes before the exact-fit test, so a file with a reason is excused at every size, but
        // listed just for the sizes where the results really differ.
        if (!file.DiffersBecause.empty()) {
            named.push_back(file.Name + " size " + std::to_string(c.Size));
            continue;
        }
        // A result that fits the buffer exactly, its last NUL in the last
        // byte: Wine returns size - 2 as for a cut one, we return what was
        // written, as for any result that fits. The bytes are the same.
        const std::string::size_type ourSpace = ours.find(' ');
        const std::string::size_type theirSpace = theirs.find(' ');
        // With A=1 in a buffer of 5, ours is "4 413d310000" and Wine's "3 413d310000": the same
        // from the space on, with counts of 5 - 1 and 5 - 2. Any other pair of counts remains a
        // difference.
        if (ours.substr(ourSpace) == theirs.substr(theirSpace) && ours.substr(0, ourSpace) == std::to_string(c.Size - 1)
            && theirs.substr(0, theirSpace) == std::to_string(c.Size - 2)) {
            ++exactFits;
            continue;
        }
        // Shortened, since a full buffer of 32767 bytes makes over 65000 hex digits.
        differences.push_back(file.Name + " size " + std::to_string(c.Size) + ": ours " + ours.substr(0, 120)
                              + " | Windows " + theirs.substr(0, 120));
    }
    std::printf("compared %d cases of %zu files; %d exact fits returned size - 2 by Wine; %zu cases of files "
                "that rightly differ\n",
                compared, corpus.size(), exactFits, named.size());
    // Fails once, after all cases, so that the message shows a pattern across files and sizes and
    // not just the first mismatch.
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences, the first:\n"
                                     << testing::PrintToString(std::vector<std::string>(
                                            differences.begin(), differences.begin() + std::min<std::size_t>(
                                                                                           differences.size(), 15)));
}

} // namespace
