// Starting a program as a user would and taking what it prints.
#pragma once

#include <cstdio>
#include <string>

struct ProgramRun {
    std::string Output; // standard output, line ends as the C library reads them
    int ExitCode;
    bool Started; // false: the program couldn't be started; Output says why
};

// Runs the program at `path`, with no arguments.
ProgramRun RunProgram(const std::string& path);

// Runs a command line through the system's shell (sh, or cmd on Windows).
ProgramRun RunCommand(const std::string& command);

// Everything that is left to read from `stream`.
std::string ReadToTheEnd(std::FILE* stream);

// Whether this is Windows as Wine gives it, where the tests name what Wine
// rightly or wrongly does otherwise.
bool IsRunningUnderWine();

// `text` as one word for the system's shell.
std::string ShellQuoted(const std::string& text);
