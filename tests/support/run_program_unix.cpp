#include "support/run_program.h"

#include <sys/wait.h>

#include <cstdio>

ProgramRun RunProgram(const std::string& path)
{
    // The test's own temporary paths need no quoting beyond this.
    return RunCommand("'" + path + "'");
}

ProgramRun RunCommand(const std::string& command)
{
    ProgramRun run{std::string(), -1};
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        run.Output.append(chunk, got);
    const int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
