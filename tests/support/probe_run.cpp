// Running the folder list probe and reading back what it printed.
#include "support/probe_run.h"

#include <filesystem>
#include <sstream>

#include "support/run_program.h"

namespace {

// The probe escapes backslash, CR and LF so that each list line is one line.
std::string Unescaped(const std::string& line)
{
    std::string text;
    for (std::string::size_type i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            text += line[i];
            continue;
        }
        const char next = line[++i];
        text += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    }
    return text;
}

} // namespace

ListRun RunListProbe(const std::string& folder)
{
    const std::string program =
        (std::filesystem::path(folder) / std::filesystem::path(QUILLANE_PROBE).filename()).string();
    std::error_code error;
    std::filesystem::copy_file(QUILLANE_PROBE, program, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return ListRun{"the probe couldn't be copied to " + program + ": " + error.message(), {}, -1, false};

    const ProgramRun run = RunProgram(program);
    ListRun result{std::string(), {}, run.ExitCode, run.Started};
    if (!run.Started)
        result.Config = run.Output;
    std::istringstream lines(run.Output);
    std::string line;
    if (std::getline(lines, line))
        result.Config = Unescaped(line);
    while (std::getline(lines, line))
        result.Lines.push_back(Unescaped(line));
    return result;
}
