// Where 64-bit Windows rightly answers a 32-bit program otherwise than
// 32-bit Windows does: under WoW64 the shell gives it the 32-bit program
// and system folders. Seen in Wine's prefixes of both kinds.
#include <gtest/gtest.h>

#include <string>

#include "folders/folder_path.h"
#include "support/test_home.h"
#include "win32_api.h"

namespace {

bool IsUnderWow64()
{
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

struct BitnessCase {
    const char* Name;
    int Folder;
    const char* On32BitWindows;
    const char* UnderWow64;
};

void PrintTo(const BitnessCase& c, std::ostream* out) { *out << c.Name; }

class FolderBitness : public testing::TestWithParam<BitnessCase> {
protected:
    TestHome Home;
};

TEST_P(FolderBitness, IsTheOneForA32BitProgram)
{
    const std::string path = ResolveFolderPath(GetParam().Folder);
    const char* const expected = IsUnderWow64() ? GetParam().UnderWow64 : GetParam().On32BitWindows;
    EXPECT_STRCASEEQ(path.c_str(), expected) << (IsUnderWow64() ? "under WoW64" : "on 32-bit Windows");
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderBitness,
    testing::Values(
        BitnessCase{"System", 0x25, "C:\\windows\\system32", "C:\\windows\\system32"},
        BitnessCase{"ProgramFiles", 0x26, "C:\\Program Files", "C:\\Program Files (x86)"},
        BitnessCase{"SystemX86", 0x29, "C:\\windows\\system32", "C:\\windows\\syswow64"}),
    [](const testing::TestParamInfo<BitnessCase>& info) { return std::string(info.param.Name); });

} // namespace
