// The folder number of a configuration entry, read from its value.
#pragma once

#include <string>

// Reads the number as atoi does: leading white space, an optional sign, then
// decimal digits up to the first non-digit; no digits is 0. Unlike atoi,
// whose result for a number out of int's range is undefined (and differs
// between C libraries), such a number is clamped to INT_MIN or INT_MAX, as
// the Windows C runtime documents for its atoi: every platform gets the same.
int ReadFolderNumber(const std::string& value);
