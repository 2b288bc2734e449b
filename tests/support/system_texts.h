// The system's own texts for a few error codes, written down rather than
// asked of the code under test, so that a test can't agree with a fault.
#pragma once

#include <string>

#include "win32_api.h"

// Codes both platforms know, by the same numbers.
constexpr DWORD kFileNotFound = 2; // ERROR_FILE_NOT_FOUND and ENOENT
constexpr DWORD kAccessDenied = 5; // ERROR_ACCESS_DENIED, and EIO on Linux

// No system message exists for a code with the customer bit set.
constexpr DWORD kCodeWithoutMessage = 0x20000001;

// The text of `code`, one of the above, exactly as the system writes it:
// Wine's sentences end in CRLF, the C library's descriptions in nothing.
std::string KnownSystemText(DWORD code);

// Whether a folder lookup that fails sets a code of its own (the Linux
// layer does) or leaves the last error as it was (Windows does, for a
// number it doesn't know).
bool FolderFailureSetsItsOwnCode();

// The Linux layer's texts for what it sets itself: a number Windows leaves
// undefined, and a folder that has no place on Linux.
std::string InvalidNumberText();
std::string NoPlaceText();
