// The last error captured and turned into the system's text.
#include <gtest/gtest.h>

#include <string>

#include "folders/system_error.h"
#include "win32_api.h"

namespace {

// The system's texts differ: Windows writes its own sentences ending in CRLF,
// the Linux layer the C library's descriptions without a line end.
#ifdef _WIN32
const char kFileNotFoundText[] = "File not found.\r\n"; // Wine's wording
#else
const char kFileNotFoundText[] = "No such file or directory";
#endif
// ERROR_FILE_NOT_FOUND and ENOENT are both 2.
const DWORD kFileNotFound = 2;

// No system message exists for a code with the customer bit set.
const DWORD kCodeWithoutMessage = 0x20000001;

TEST(SystemError, TakesTheLastErrorWhenConstructed)
{
    SetLastError(kFileNotFound);
    SystemError error;
    SetLastError(kCodeWithoutMessage);
    EXPECT_EQ(error.GetCode(), kFileNotFound);
    EXPECT_EQ(error.Message(), kFileNotFoundText);
}

TEST(SystemError, MessageIsFormattedAgainOnEveryCall)
{
    SetLastError(kFileNotFound);
    SystemError error;
    const std::string first = error.Message();
    EXPECT_EQ(error.Message(), first);
    EXPECT_FALSE(first.empty());
}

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
