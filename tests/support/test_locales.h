// Locales a test makes for itself, in a folder of its own, for programs it
// starts with LOCPATH pointing there: the machine's own stay as they are.
#pragma once

#include <string>

// Compiles `language` in the character set `charmap` (localedef -i
// LANGUAGE -f CHARMAP) into `folder`/LANGUAGE.CHARMAP. False where it can't
// be made here (Debian's locales package has the sources).
bool MakeLocale(const std::string& folder, const std::string& language, const std::string& charmap);
