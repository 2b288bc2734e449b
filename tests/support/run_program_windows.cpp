// Running programs and commands through cmd, on Windows.
#include "support/run_program.h"

#include <cstdio>

std::string ShellQuoted(const std::string& text)
{
    // The tests' own paths hold no quotes for cmd to mistake.
    return "\"" + text + "\"";
}

ProgramRun RunProgram(const std::string& path)
{
    // cmd /c takes the outer quotes off; the inner ones keep the path whole.
    return RunCommand("\"" + ShellQuoted(path) + "\"");
}

ProgramRun RunCommand(const std::string& command)
{
    ProgramRun run{std::string(), -1};
    FILE* const pipe = _popen(command.c_str(), "rt");
    if (pipe == nullptr)
        return run;
    char chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        run.Output.append(chunk, got);
    run.ExitCode = _pclose(pipe);
    return run;
}
