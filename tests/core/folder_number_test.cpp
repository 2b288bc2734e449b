// An entry's value read as a folder number, the same on every platform.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "viewer/folder_number.h"

namespace {

struct NumberCase {
    const char* Value;
    int Number;
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << '"' << c.Value << '"'; }

class FolderNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(FolderNumber, ReadsAsAtoiWithOverflowClamped)
{
    EXPECT_EQ(ReadFolderNumber(GetParam().Value), GetParam().Number);
}

INSTANTIATE_TEST_SUITE_P(Values, FolderNumber,
    testing::Values(
        NumberCase{"20", 20},
        NumberCase{"20abc", 20},
        NumberCase{"Desktop", 0},
        NumberCase{"", 0},
        NumberCase{"-1", -1},
        NumberCase{"+5", 5},
        NumberCase{" \t\n\v\f\r 13", 13},
        NumberCase{"- 5", 0},  // a sign must touch its digits
        NumberCase{"--5", 0},
        NumberCase{"0x14", 0}, // decimal only
        NumberCase{"007", 7},
        NumberCase{"2147483647", INT_MAX},
        NumberCase{"-2147483648", INT_MIN},
        // Past int's range the Windows C runtime's atoi gives the limit; a
        // wrapped 4294967296 would be 0, the desktop.
        NumberCase{"2147483648", INT_MAX},
        NumberCase{"4294967296", INT_MAX},
        NumberCase{"4294967301", INT_MAX},
        NumberCase{"-2147483649", INT_MIN},
        NumberCase{"99999999999999999999999999999999999999", INT_MAX},
        NumberCase{"-99999999999999999999999999999999999999x", INT_MIN}));

} // namespace
