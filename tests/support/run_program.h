// Starting a program as a user would and taking what it prints.
#pragma once

#include <string>

struct ProgramRun {
    std::string Output; // standard output, line ends as the C library reads them
    int ExitCode;
};

ProgramRun RunProgram(const std::string& path);
