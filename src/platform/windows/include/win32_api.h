// On Windows the core calls the real platform; this header only gathers what
// it needs, so that the core includes the same name on every platform.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shlobj.h>

// The directory separator of the paths that GetModuleFileNameA returns.
constexpr char kDirectorySeparator = '\\';
