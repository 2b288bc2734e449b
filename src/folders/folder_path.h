// Turning a shell special-folder number into the folder's path.
#pragma once

#include <string>

// The path of the folder `folderNumber` (a CSIDL value), created if it doesn't
// exist yet; where there is no path, the system's text for the error instead,
// and `isErrorText` (where given) says which of the two it is.
std::string ResolveFolderPath(int folderNumber, bool* isErrorText = nullptr);
