// Starting a program as a user would and taking what it prints.
#pragma once

#include <string>

struct ProgramRun {
    std::string Output; // standard output, line ends as the C library reads them
    int ExitCode;
};

// Runs the program at `path`, with no arguments.
ProgramRun RunProgram(const std::string& path);

// Runs a command line through the system's shell (sh, or cmd on Windows).
ProgramRun RunCommand(const std::string& command);

// `text` as one word for the system's shell.
std::string ShellQuoted(const std::string& text);
