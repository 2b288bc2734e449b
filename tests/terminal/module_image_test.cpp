// What the loader would map of a module, held against the file: the real
// dialog module, cut and with its headers changed one field at a time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <limits>
#include <regex>
#include <string>

#include "support/temp_dir.h"
#include "module_loader/module_image.h"

namespace {

// Holds WhyNotAWholeModule against a real shared library whose bytes are altered in memory. Each
// row of the table carries a function that edits a fresh copy, by cutting it or rewriting a header
// field, and a regular expression for the answer. Judge writes the result to a temporary file,
// because the function under test takes a descriptor and a size. The last test reads the size out
// of one answer and cuts the module there to see that it holds.
const std::uint64_t kFarthest = std::numeric_limits<std::uint64_t>::max();

std::string ModuleBytes()
{
    return ReadWholeFile(QUILLANE_DIALOG_MODULE);
}

// What WhyNotAWholeModule says of a file that holds `bytes`.
std::string Judge(const std::string& bytes)
{
    TempDir folder;
    const std::string path = folder.WriteFile("module.so", bytes);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // This text matches none of the expected answers, so a copy that can't be opened fails the
    // test, the "Whole" case included.
    if (fd < 0)
        return "the test's copy can't be opened";
    const std::string why = WhyNotAWholeModule(fd, bytes.size());
    close(fd);
    return why;
}

ElfW(Ehdr) HeaderOf(const std::string& bytes)
{
    ElfW(Ehdr) header;
    // Copied out, not cast, as a string's buffer needn't be aligned for the struct. The bytes must
    // be at least a header long, so this is for the uncut module.
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

void SetHeader(std::string& bytes, const ElfW(Ehdr)& header)
{
    std::memcpy(&bytes[0], &header, sizeof header);
}

// The first loadable segment's program header, changed by `change`.
void ChangeFirstLoad(std::string& bytes, const std::function<void(ElfW(Phdr)&)>& change)
{
    const ElfW(Ehdr) header = HeaderOf(bytes);
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        // Entries are taken to be sizeof segment apart; e_phentsize isn't consulted. With a table
        // at 64 and entries of 56 bytes, entry 2 is at 64 + 2 * 56 = 176.
        const std::size_t at = header.e_phoff + i * sizeof segment;
        std::memcpy(&segment, bytes.data() + at, sizeof segment);
        // Other kinds of entry may come before the first loadable one. If there is none, the bytes
        // stay as they were.
        if (segment.p_type == PT_LOAD) {
            change(segment);
            std::memcpy(&bytes[at], &segment, sizeof segment);
            return;
        }
    }
}

// The module's header changed by `change`.
std::function<void(std::string&)> Header(const std::function<void(ElfW(Ehdr)&)>& change)
{
    // The change is captured by value, since the returned function runs in the test body, long
    // after this call's argument is gone.
    return [change](std::string& bytes) {
        ElfW(Ehdr) header = HeaderOf(bytes);
        change(header);
        SetHeader(bytes, header);
    };
}

std::function<void(std::string&)> CutAt(std::size_t size)
{
    // A size beyond the end would pad with NULs instead of cutting, so the module has to be longer
    // than every cut.
    return [size](std::string& bytes) { bytes.resize(size); };
}

// Only a beginning: a row adds the size needed, as a pattern where it depends on the module, or as
// a number where it is fixed.
const std::string kCutShort = "cut short: [0-9]+ bytes, where its ELF headers need ";

struct ImageCase {
    const char* Name;
    std::function<void(std::string&)> Change; // of the real module's bytes
    std::string Why;                          // a regular expression; empty: the file will do
};

void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.Name; }

class ModuleImage : public testing::TestWithParam<ImageCase> {};

TEST_P(ModuleImage, IsJudgedOnWhatItsHeadersName)
{
    std::string bytes = ModuleBytes();
    // The longest cut in the table is 16384 bytes, well under this bound.
    ASSERT_GT(bytes.size(), 65536u) << "the module the cases cut is smaller than they take";
    GetParam().Change(bytes);
    const std::string why = Judge(bytes);
    // The whole answer has to match, not a part of it, so the empty expression accepts the empty
    // answer alone.
    EXPECT_TRUE(std::regex_match(why, std::regex(GetParam().Why))) << why;
}

// The last argument makes each row's Name part of its test's name, so names must differ and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, ModuleImage,
    testing::Values(
        ImageCase{"Whole", [](std::string&) {}, ""},
        ImageCase{"Empty", CutAt(0), "not an ELF file"},
        ImageCase{"Text", [](std::string& bytes) { bytes = "not a module\n"; }, "not an ELF file"},
        ImageCase{"NoMagic", [](std::string& bytes) { bytes[1] = 'X'; }, "not an ELF file"},
        ImageCase{"OnlyTheMagic", CutAt(4),
                  "cut short: 4 bytes, where its ELF headers need " + std::to_string(sizeof(ElfW(Ehdr)))},
        ImageCase{"OnlyTheIdent", CutAt(EI_NIDENT),
                  "cut short: 16 bytes, where its ELF headers need " + std::to_string(sizeof(ElfW(Ehdr)))},
        ImageCase{"AnotherClass",
                  [](std::string& bytes) { bytes[EI_CLASS] = bytes[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64; },
                  "an ELF file for another machine"},
        ImageCase{"AnotherByteOrder",
                  [](std::string& bytes) { bytes[EI_DATA] = bytes[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB; },
                  "an ELF file for another machine"},
        ImageCase{"AnotherMachine", Header([](ElfW(Ehdr)& header) { ++header.e_machine; }),
                  "an ELF file for another machine"},
        ImageCase{"AProgram", Header([](ElfW(Ehdr)& header) { header.e_type = ET_EXEC; }), "not a shared library"},
        ImageCase{"AnObjectFile", Header([](ElfW(Ehdr)& header) { header.e_type = ET_REL; }), "not a shared library"},
        ImageCase{"NoProgramHeaders", Header([](ElfW(Ehdr)& header) { header.e_phnum = 0; }),
                  "not a shared library: .*"},
        ImageCase{"ProgramHeadersOfAnotherSize", Header([](ElfW(Ehdr)& header) { header.e_phentsize += 8; }),
                  "not a shared library: .*"},
        ImageCase{"ProgramHeadersPastTheEnd", Header([](ElfW(Ehdr)& header) { header.e_phoff = 1u << 30; }),
                  kCutShort + "[0-9]+"},
        ImageCase{"ProgramHeadersAtTheFarthestOffset",
                  Header([](ElfW(Ehdr)& header) { header.e_phoff = kFarthest - 8; }),
                  kCutShort + std::to_string(kFarthest)},
        ImageCase{"ASegmentPastTheEnd",
                  [](std::string& bytes) {
                      // Taken before the change, as the segment's new offset: it then starts just
                      // past the last byte, and whatever it takes from the file lies outside.
                      const std::uint64_t size = bytes.size();
                      ChangeFirstLoad(bytes, [size](ElfW(Phdr)& segment) { segment.p_offset = size; });
                  },
                  kCutShort + "[0-9]+"},
        ImageCase{"ASegmentAtTheFarthestOffset",
                  [](std::string& bytes) {
                      ChangeFirstLoad(bytes, [](ElfW(Phdr)& segment) {
                          // In 64 bits this offset plus 16 wraps round to 14, which would look
                          // well inside the file. The answer expected is the largest number, not
                          // the wrapped sum.
                          segment.p_offset = kFarthest - 1;
                          segment.p_filesz = 16;
                      });
                  },
                  kCutShort + std::to_string(kFarthest)},
        ImageCase{"CutInItsProgramHeaders", CutAt(sizeof(ElfW(Ehdr)) + 8), kCutShort + "[0-9]+"},
        ImageCase{"CutAt1000Bytes", CutAt(1000), "cut short: 1000 bytes, where its ELF headers need [0-9]+"},
        ImageCase{"CutAt4096Bytes", CutAt(4096), "cut short: 4096 bytes, where its ELF headers need [0-9]+"},
        ImageCase{"CutAt16384Bytes", CutAt(16384), "cut short: 16384 bytes, where its ELF headers need [0-9]+"}),
    [](const testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.Name); });

// The size that a cut file is said to need is where it stops being cut: at
// that size the file will do, a byte less it won't. What lies beyond (the
// section headers, the symbols) is not the loader's and may go.
TEST(ModuleImage, TheSizeNamedIsTheSizeThatWillDo)
{
    const std::string bytes = ModuleBytes();
    const std::string why = Judge(bytes.substr(0, 4096));
    std::smatch need;
    // The match refers to the characters of why, so that string has to outlive need.
    ASSERT_TRUE(std::regex_match(why, need, std::regex("cut short: 4096 bytes, where its ELF headers need ([0-9]+)")))
        << why;
    const std::size_t size = std::stoul(need[1]);
    // Without this, substr would quietly give the whole module for a size past its end, and the
    // next check would pass for a wrong number.
    ASSERT_LE(size, bytes.size());
    EXPECT_EQ(Judge(bytes.substr(0, size)), "");
    EXPECT_EQ(Judge(bytes.substr(0, size - 1)),
              "cut short: " + std::to_string(size - 1) + " bytes, where its ELF headers need " + std::to_string(size));
}

} // namespace
