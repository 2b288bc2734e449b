// Running programs directly and commands through cmd, on Windows.
#include "support/run_program.h"

#include <cstdio>
#include <string>

#include "win32_api.h"

namespace {

// Text as the C library reads it in text mode: CRLF as LF.
std::string WithoutCarriageReturns(const std::string& text)
{
    std::string out;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    }
    return out;
}

std::wstring Wide(const std::string& text)
{
    std::wstring wide(text.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    return wide;
}

} // namespace

bool IsRunningUnderWine()
{
    // Wine's ntdll exports its version; Windows' doesn't.
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string ShellQuoted(const std::string& text)
{
    // The tests' own paths hold no quotes for cmd to mistake.
    return "\"" + text + "\"";
}

ProgramRun RunProgram(const std::string& path)
{
    // Started by CreateProcess itself rather than through cmd, which can't
    // start a program whose path is longer than MAX_PATH.
    ProgramRun run{std::string(), -1, false};
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // The W call: the A call refuses application names longer than MAX_PATH
    // (ERROR_INVALID_NAME). Wine 8's W call fails on them too, with
    // ERROR_FILE_NOT_FOUND, where Windows with long paths enabled starts them.
    const std::wstring program = path.size() >= MAX_PATH ? L"\\\\?\\" + Wide(path) : Wide(path);
    std::wstring commandLine = Wide(ShellQuoted(path));
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    CloseHandle(writeEnd);
    run.Started = started != FALSE;
    if (started) {
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
            run.Output.append(chunk, got);
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        run.ExitCode = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        run.Output = "CreateProcessW failed with error " + std::to_string(GetLastError());
    }
    CloseHandle(readEnd);
    run.Output = WithoutCarriageReturns(run.Output);
    return run;
}

ProgramRun RunCommand(const std::string& command)
{
    ProgramRun run{std::string(), -1, false};
    FILE* const pipe = _popen(command.c_str(), "rt");
    if (pipe == nullptr)
        return run;
    run.Started = true;
    run.Output = ReadToTheEnd(pipe);
    run.ExitCode = _pclose(pipe);
    return run;
}
