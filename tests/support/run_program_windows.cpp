#include "support/run_program.h"

#include <cstdio>

ProgramRun RunProgram(const std::string& path)
{
    ProgramRun run{std::string(), -1};
    // cmd /c takes the outer quotes off; the inner ones keep the path whole.
    FILE* const pipe = _popen(("\"\"" + path + "\"\"").c_str(), "rt");
    if (pipe == nullptr)
        return run;
    char chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        run.Output.append(chunk, got);
    run.ExitCode = _pclose(pipe);
    return run;
}
