// A test home on Linux: HOME and the XDG variables in a temporary folder.
//
// Where the test runs as root, root's home is the test's too (RootsHome):
// root makes folders only in its own home. The working directory is the
// home too, so that a relative path a test hands the code (which it should
// pass over) can only ever lead into the test's own folder.
#include "support/test_home.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "support/roots_home.h"
#include "support/temp_dir.h"
#include "win32_api.h"

namespace {
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
}

struct TestHome::State {
    TempDir Root;
    std::unique_ptr<RootsHome> RootHome;
    std::filesystem::path WorkingDirectory;
    std::vector<std::pair<std::string, std::string>> Saved; // name, value
    std::vector<std::string> Unset;
};

TestHome::TestHome()
    : Data(new State)
{
    for (const char* name : kVariables) {
        if (const char* value = std::getenv(name))
            Data->Saved.emplace_back(name, value);
        else
            Data->Unset.emplace_back(name);
        unsetenv(name);
    }
    setenv("HOME", Data->Root.GetPath().c_str(), 1);
    Data->RootHome.reset(new RootsHome(Data->Root.GetPath()));
    Data->WorkingDirectory = std::filesystem::current_path();
    std::filesystem::current_path(Data->Root.GetPath());
}

TestHome::~TestHome()
{
    std::error_code error;
    std::filesystem::current_path(Data->WorkingDirectory, error);
    for (const auto& [name, value] : Data->Saved)
        setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : Data->Unset)
        unsetenv(name.c_str());
}

std::string TestHome::ExpectedPath(int folder) const
{
    static const std::map<int, std::string> kUnderHome = {
        {CSIDL_DESKTOP, "/Desktop"},
        {CSIDL_PERSONAL, "/Documents"},
        {CSIDL_FONTS, "/.local/share/fonts"},
        {CSIDL_APPDATA, "/.config"},
        {CSIDL_PROFILE, ""},
    };
    const auto found = kUnderHome.find(folder);
    return found == kUnderHome.end() ? std::string("(no expected path for this folder)")
                                     : Data->Root.GetPath() + found->second;
}

int TestHome::MissingFolder() const
{
    // A new home has none of its folders yet.
    return CSIDL_FONTS;
}

bool TestHome::NamesFolder(const std::string& text) const
{
    return !text.empty() && text[0] == '/' && IsDirectoryPath(text);
}
