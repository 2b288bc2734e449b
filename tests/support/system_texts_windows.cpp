// Wine's texts for the codes the tests use.
#include "support/system_texts.h"

bool FolderFailureSetsItsOwnCode()
{
    return false;
}

std::string KnownSystemText(DWORD code)
{
    switch (code) {
    case kFileNotFound: return "File not found.\r\n";
    case kAccessDenied: return "Access denied.\r\n";
    default: return std::string();
    }
}

// Windows sets no code of its own for these; the tests don't ask.
std::string InvalidNumberText()
{
    return std::string();
}

std::string NoPlaceText()
{
    return std::string();
}
