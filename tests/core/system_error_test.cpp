// The last error captured and turned into the system's text.
#include <gtest/gtest.h>

#include <string>

#include "folders/system_error.h"
#include "support/system_texts.h"
#include "win32_api.h"

namespace {

class SystemErrorText : public testing::TestWithParam<DWORD> {};

TEST_P(SystemErrorText, IsTheSystemsTextForTheCodeTakenAtConstruction)
{
    SetLastError(GetParam());
    SystemError error;
    SetLastError(kCodeWithoutMessage);
    EXPECT_EQ(error.GetCode(), GetParam());
    EXPECT_EQ(error.Message(), KnownSystemText(GetParam()));
}

TEST_P(SystemErrorText, EveryCallGivesTheWholeTextAgain)
{
    // Whether a text is formatted anew or kept can't be seen from outside;
    // what can is that a second call gives all of it as the first did.
    SetLastError(GetParam());
    SystemError error;
    EXPECT_EQ(error.Message(), KnownSystemText(GetParam()));
    EXPECT_EQ(error.Message(), KnownSystemText(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(KnownCodes, SystemErrorText, testing::Values(kFileNotFound, kAccessDenied),
    [](const testing::TestParamInfo<DWORD>& info) {
        return info.param == kFileNotFound ? std::string("FileNotFound") : std::string("AccessDenied");
    });

TEST(SystemError, CodeWithoutAMessageGivesTheEmptyString)
{
    SetLastError(kCodeWithoutMessage);
    SystemError error;
    EXPECT_EQ(error.Message(), "");
}

#ifdef _WIN32
TEST(SystemError, InsertsStandAsWrittenInsteadOfFailingTheMessage)
{
    // "%1 is not a valid Win32 application." Without IGNORE_INSERTS the
    // system fails such a message for want of arguments.
    SetLastError(ERROR_BAD_EXE_FORMAT);
    SystemError error;
    EXPECT_NE(error.Message().find("%1"), std::string::npos) << error.Message();
}
#endif

} // namespace
