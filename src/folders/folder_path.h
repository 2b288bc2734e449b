// Turning a shell special-folder number into the folder's path.
#pragma once

#include <cstdint>
#include <string>

// The path of the folder `folderNumber` (a CSIDL value), created if it doesn't
// exist yet; where there is no path, the system's text for the error instead,
// and `isErrorText` (where given) says which of the two it is.
std::string ResolveFolderPath(int folderNumber, bool* isErrorText = nullptr);

// Folder numbers resolved one after another, as a list resolves them. Where
// a number fails with the same error code as the last that failed, its text
// is that one's again rather than asked of the system anew: a list's numbers
// that the system doesn't know all fail alike, and the system's text for a
// code stays the same while the program runs.
class FolderPathResolver {
public:
    // The text for `folderNumber`, valid until the next call.
    const std::string& Resolve(int folderNumber, bool* isErrorText = nullptr);

private:
    std::string Path;
    bool HasFailed = false;
    std::uint32_t LastErrorCode = 0;
    std::string LastErrorText;
};
