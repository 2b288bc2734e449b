// The C library's texts for the codes the tests use.
#include "support/system_texts.h"

bool FolderFailureSetsItsOwnCode()
{
    return true;
}

std::string KnownSystemText(DWORD code)
{
    switch (code) {
    case kFileNotFound: return "No such file or directory";
    case kAccessDenied: return "Input/output error";
    default: return std::string();
    }
}

std::string InvalidNumberText()
{
    return "Invalid argument";
}

std::string NoPlaceText()
{
    return "Operation not supported";
}
