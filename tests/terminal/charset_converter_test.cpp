// Text from one character set into another: whole, or not at all.
#include <gtest/gtest.h>

#include <string>

#include "charset/charset_converter.h"

namespace {

// Converts a table of texts and checks both the answer given and what becomes of the output
// string. One parameterised body serves every row: a row names the two sets, target first, and the
// source text, and says whether it converts and into what. Rows that fail leave Converted empty,
// because the body then compares with the starting value instead.
struct ConversionCase {
    const char* Name;
    const char* To;
    const char* From;
    std::string Text;
    bool Converts;
    std::string Converted; // where it converts
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.Name; }

class CharsetConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(CharsetConversion, GivesTheWholeTextOrLeavesTheOutputAsItWas)
{
    const ConversionCase& c = GetParam();
    // A start that isn't empty shows text appended to it on success, and half a result on failure:
    // in "a\xFF" the first byte alone would convert.
    std::string out = "before";
    EXPECT_EQ(CharsetConverter(c.To, c.From).Convert(c.Text.data(), c.Text.size(), out), c.Converts);
    EXPECT_EQ(out, c.Converts ? c.Converted : "before");
}

// Longer than the piece iconv writes at a time: the pieces make one text.
const std::string kLongLatin1(1000, '\xE4');
const std::string kLongUtf8 = [] {
    std::string utf8;
    // Latin-1's one byte E4 is C3 A4 in UTF-8, so 1000 bytes stand against 2000.
    for (int i = 0; i < 1000; ++i)
        utf8 += "\xC3\xA4";
    return utf8;
}();

INSTANTIATE_TEST_SUITE_P(Texts, CharsetConversion,
    testing::Values(
        ConversionCase{"Utf8ToLatin1", "ISO-8859-1", "UTF-8", "K\xC3\xA4se", true, "K\xE4se"},
        ConversionCase{"Latin1ToUtf8", "UTF-8", "ISO-8859-1", "ung\xFCltig", true, "ung\xC3\xBCltig"},
        ConversionCase{"LongLatin1ToUtf8", "UTF-8", "ISO-8859-1", kLongLatin1, true, kLongUtf8},
        ConversionCase{"LongUtf8ToLatin1", "ISO-8859-1", "UTF-8", kLongUtf8, true, kLongLatin1},
        ConversionCase{"Empty", "ISO-8859-1", "UTF-8", "", true, ""},
        ConversionCase{"ACharacterTheSetLacks", "ISO-8859-1", "UTF-8", "5 \xE2\x82\xAC", false, ""},
        ConversionCase{"NotTextOfTheSourceSet", "ISO-8859-1", "UTF-8", "a\xFF", false, ""},
        ConversionCase{"ACharacterCutShort", "ISO-8859-1", "UTF-8", "a\xC3", false, ""},
        ConversionCase{"NoSuchSet", "NO-SUCH-CHARSET", "UTF-8", "a", false, ""}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.Name); });

} // namespace
