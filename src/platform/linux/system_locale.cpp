// The system's default locale, from the files that set it up.
#include "system_locale.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "regular_file.h"
#include "win32_api.h"

namespace {

// Windows' language ids, primary language in the low ten bits and the
// sublanguage above them, of the locales a Debian system is most often set
// to. A language without its territory takes its first country's id.
struct LangIdOf {
    const char* Locale;
    unsigned short LangId;
};
const LangIdOf kLangIds[] = {
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409},
    {"en_IE", 0x1809}, {"de_DE", 0x0407}, {"de_CH", 0x0807}, {"de_AT", 0x0C07}, {"de_LU", 0x1007},
    {"fr_FR", 0x040C}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"es_ES", 0x0C0A},
    {"es_MX", 0x080A}, {"it_IT", 0x0410}, {"it_CH", 0x0810}, {"nl_NL", 0x0413}, {"nl_BE", 0x0813},
    {"pt_BR", 0x0416}, {"pt_PT", 0x0816}, {"da_DK", 0x0406}, {"sv_SE", 0x041D}, {"nb_NO", 0x0414},
    {"nn_NO", 0x0814}, {"fi_FI", 0x040B}, {"is_IS", 0x040F}, {"pl_PL", 0x0415}, {"cs_CZ", 0x0405},
    {"sk_SK", 0x041B}, {"sl_SI", 0x0424}, {"hu_HU", 0x040E}, {"ro_RO", 0x0418}, {"bg_BG", 0x0402},
    {"hr_HR", 0x041A}, {"sr_RS", 0x241A}, {"el_GR", 0x0408}, {"tr_TR", 0x041F}, {"ru_RU", 0x0419},
    {"uk_UA", 0x0422}, {"be_BY", 0x0423}, {"lt_LT", 0x0427}, {"lv_LV", 0x0426}, {"et_EE", 0x0425},
    {"ca_ES", 0x0403}, {"eu_ES", 0x042D}, {"gl_ES", 0x0456}, {"he_IL", 0x040D}, {"ar_SA", 0x0401},
    {"fa_IR", 0x0429}, {"hi_IN", 0x0439}, {"th_TH", 0x041E}, {"vi_VN", 0x042A}, {"id_ID", 0x0421},
    {"ms_MY", 0x043E}, {"ja_JP", 0x0411}, {"ko_KR", 0x0412}, {"zh_CN", 0x0804}, {"zh_TW", 0x0404},
    {"zh_HK", 0x0C04}, {"zh_SG", 0x1004},
};

const unsigned short kEnglishUnitedStates = 0x0409;

// The line with what pam_env skips taken off: blanks before it, "export "
// before the name, and everything from a "#" on (a line that starts with
// one is a comment). Blanks and a CR at the end go too, as a shell drops
// them (a file written elsewhere may end its lines in CR LF).
std::string Assignment(const std::string& line)
{
    std::string::size_type at = line.find_first_not_of(" \t");
    if (at == std::string::npos)
        return std::string();
    if (line.compare(at, 7, "export ") == 0)
        at += 7;
    std::string assignment = line.substr(at, line.find('#', at) - at);
    while (!assignment.empty() && std::strchr(" \t\r", assignment.back()) != nullptr)
        assignment.pop_back();
    return assignment;
}

// The value as pam_env puts it in the environment: where it starts with a
// quote, that quote and one at the end go, and any other quote stays
// ("de_DE.UTF-8" and 'de_DE.UTF-8' are de_DE.UTF-8).
std::string Unquoted(const std::string& value)
{
    if (value.empty() || (value.front() != '"' && value.front() != '\''))
        return value;
    std::string out;
    for (std::string::size_type i = 1; i < value.size(); ++i)
        if ((value[i] != '"' && value[i] != '\'') || i + 1 < value.size())
            out += value[i];
    return out;
}

bool IsLocaleName(const std::string& value)
{
    for (const char c : value)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_.-@", c) != nullptr))
            return false;
    return !value.empty();
}

// LANG of the file at `path`; false where it can't be read.
bool ReadLang(const char* path, std::string& lang)
{
    std::string text;
    const std::size_t kEnough = 65536; // a locale file is a few lines
    if (!ReadRegularFile(path, [&](const char* data, std::size_t size) {
            text.append(data, std::min(size, kEnough - text.size()));
            return text.size() < kEnough;
        }))
        return false;
    lang = LangOfLocaleFile(text);
    return true;
}

} // namespace

std::string LangOfLocaleFile(const std::string& text)
{
    std::string lang;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string assignment = Assignment(text.substr(start, end - start));
        // The last assignment wins, as in a shell; a bare name unsets it.
        if (assignment.compare(0, 5, "LANG=") == 0)
            lang = Unquoted(assignment.substr(5));
        else if (assignment == "LANG")
            lang.clear();
        start = end + 1;
    }
    return IsLocaleName(lang) ? lang : std::string();
}

unsigned short LangIdOfLocale(const std::string& name)
{
    // "language_TERRITORY.codeset@modifier": the first two parts decide.
    const std::string base = name.substr(0, name.find_first_of(".@"));
    if (base == "C" || base == "POSIX")
        return kEnglishUnitedStates;
    for (const LangIdOf& entry : kLangIds)
        if (base == entry.Locale)
            return entry.LangId;
    for (const LangIdOf& entry : kLangIds)
        if (base.find('_') == std::string::npos && std::strncmp(entry.Locale, base.c_str(), base.size()) == 0
            && entry.Locale[base.size()] == '_')
            return entry.LangId;
    return 0;
}

const SystemLocale& GetSystemLocale()
{
    static const SystemLocale locale = [] {
        // Asking for the language leaves the caller's last error as it was.
        const DWORD lastError = GetLastError();
        struct Restore {
            DWORD Saved;
            ~Restore() { SetLastError(Saved); }
        } restore{lastError};
        // A locale.conf that sets no LANG leaves it to Debian's file.
        std::string lang;
        if ((!ReadLang("/etc/locale.conf", lang) || lang.empty()) && !ReadLang("/etc/default/locale", lang))
            return SystemLocale{"C", kEnglishUnitedStates};
        const unsigned short id = LangIdOfLocale(lang);
        // A locale Windows has no id for is spoken of as English here too.
        return id != 0 ? SystemLocale{lang, id} : SystemLocale{"C", kEnglishUnitedStates};
    }();
    return locale;
}
