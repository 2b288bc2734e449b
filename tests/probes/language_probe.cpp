// Prints the system's default language id in hex, a TAB, and the system's
// text for error 2 (file not found) as SystemError gives it: what the error
// texts of the list would be in, on the platform it runs on.
#include <cstdio>

#include "folders/system_error.h"
#include "win32_api.h"

int main()
{
    SetLastError(2);
    SystemError error;
    std::printf("%04x\t%s", static_cast<unsigned>(GetSystemDefaultLangID()), error.Message().c_str());
    return 0;
}
