// Finding Quillane.ini beside the running executable.
#pragma once

#include <string>

// The configuration path for an executable at `executablePath`: its directory
// followed by the separator and "Quillane.ini". A path without any separator
// is taken whole as the directory.
std::string ConfigFileBesideExecutable(const std::string& executablePath);

// Fills `path` with the configuration path beside the running executable and
// tells whether a file exists there. Where the executable's own path can't be
// had whole, `path` is left empty and the result is false.
bool LocateConfigFile(std::string& path);
