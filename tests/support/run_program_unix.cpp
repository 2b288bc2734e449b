// Running programs and commands through the shell, on Linux.
#include "support/run_program.h"

#include <sys/wait.h>

#include <cstdio>

// Runs programs and commands alike through popen: RunProgram quotes its path into one shell word
// and leaves the rest to RunCommand.
bool IsRunningUnderWine()
{
    return false;
}

std::string ShellQuoted(const std::string& text)
{
    // A single quote closes the word, is added escaped, and reopens it: a'b becomes 'a'\''b'.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

ProgramRun RunProgram(const std::string& path)
{
    return RunCommand(ShellQuoted(path));
}

ProgramRun RunCommand(const std::string& command)
{
    ProgramRun run{std::string(), -1, false};
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    run.Started = true;
    // Reading to the end comes first, so the command can finish writing before pclose waits.
    run.Output = ReadToTheEnd(pipe);
    const int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
