// The system's default locale, as the machine is set up rather than as the
// user's environment says: what GetSystemDefaultLangID reports, and the
// language FormatMessageA writes in.
#pragma once

#include <string>

struct SystemLocale {
    std::string Name; // as newlocale takes it ("de_DE.UTF-8"), or "C"
    unsigned short LangId;
};

// LANG of /etc/locale.conf (systemd's), else of /etc/default/locale
// (Debian's, as update-locale writes it); neither: English (United States),
// what Windows and Wine report where nothing is set. Read once a run.
const SystemLocale& GetSystemLocale();

// LANG as a locale file sets it, read as pam_env reads it at login (and a
// shell that sources the file agrees): comment lines, "export " before the
// name, quotes around the value; the last assignment wins. Empty where the
// file sets none, or sets one that is no locale name.
std::string LangOfLocaleFile(const std::string& text);

// The Windows language id of a locale name ("de_DE.UTF-8" is 0x0407), or 0
// where it has none here.
unsigned short LangIdOfLocale(const std::string& name);
