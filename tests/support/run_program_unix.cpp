#include "support/run_program.h"

#include <sys/wait.h>

#include <cstdio>

ProgramRun RunProgram(const std::string& path)
{
    ProgramRun run{std::string(), -1};
    // The test's own temporary paths need no quoting beyond this.
    FILE* const pipe = popen(("'" + path + "'").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        run.Output.append(chunk, got);
    const int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
