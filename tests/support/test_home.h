// The shell folders a test resolves, kept apart from the real user's.
//
// On Linux, HOME and the XDG variables point into a temporary directory for
// the test's lifetime. On Windows the folders are those of the Wine prefix
// that each test run makes for itself in the build tree.
#pragma once

#include <memory>
#include <string>

class TestHome {
public:
    TestHome();
    ~TestHome();

    // The path the system gives for `folder`, found without the code under
    // test: from the XDG defaults on Linux, from SHGetFolderPathA on Windows.
    std::string ExpectedPath(int folder) const;

    // A user folder that doesn't exist now, its number; removed first where
    // the system has already made it.
    int MissingFolder() const;

    // Whether `text` is the path of an existing folder, as an error text isn't.
    bool NamesFolder(const std::string& text) const;

private:
    struct State;
    std::unique_ptr<State> Data;
};
