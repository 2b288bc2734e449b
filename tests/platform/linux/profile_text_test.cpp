// The profile reader holds a line only as far as it can matter: however long
// the line, what it keeps stays within a few times the characters a caller
// can take. What it makes of such lines is held in profile_reader_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "profile_text.h"

namespace {

using namespace std::string_literals;

struct LongLine {
    const char* Name;
    std::string Start;  // once
    std::string Repeat; // then again and again
};

void PrintTo(const LongLine& c, std::ostream* out) { *out << c.Name; }

class HeldLineOfAMegabyte : public testing::TestWithParam<LongLine> {};

TEST_P(HeldLineOfAMegabyte, KeepsLittleMoreThanACallerCanTake)
{
    const std::size_t kEnough = 100;
    const std::string kSectionName = "Quillane";
    HeldLine line(kEnough, kSectionName.size());
    for (const char c : GetParam().Start)
        line.Take(c);
    for (std::size_t taken = 0; taken < (1u << 20); taken += GetParam().Repeat.size()) {
        for (const char c : GetParam().Repeat)
            line.Take(c);
    }
    EXPECT_LE(line.GetText().size(), 10 * (kEnough + kSectionName.size()));
}

INSTANTIATE_TEST_SUITE_P(Lines, HeldLineOfAMegabyte,
    testing::Values(LongLine{"Text", "", "x"}, LongLine{"Blanks", "k=", " \t"},
        LongLine{"TextAndBlanks", "", "x "}, LongLine{"Brackets", "", "[ ]"},
        LongLine{"TextAfterANul", "k\0"s, "x"}, LongLine{"BracketsAfterANul", "[k\0"s, "]x"},
        LongLine{"EqualsAfterNuls", "k", "\0="s}),
    [](const testing::TestParamInfo<LongLine>& info) { return std::string(info.param.Name); });

} // namespace
