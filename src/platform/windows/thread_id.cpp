// libgcc's thread support for the win32 thread model (GCC 13 and later)
// compares two threads by their GetThreadId, a call of Windows Vista and
// Server 2003 that Windows XP's kernel32 lacks. libstdc++'s exception
// handling needs that support's mutex and thread-local storage, and they
// come in one object with the comparison: its import of GetThreadId alone
// would keep Quillane.exe from starting on Windows XP, though the program
// has one thread and compares none.
//
// The import is met here instead, as an import's address is: a pointer
// named as the import library names it (the stdcall name of 32-bit
// Windows), which the linker takes before it looks in kernel32's import
// library. It points at ThreadIdOf, which asks ntdll, as GetThreadId itself
// does, so that it gives the same answer on every Windows. (Older GCCs'
// runtimes ask for no GetThreadId: their Quillane.exe is built without it.)
#include "platform/windows/thread_id.h"

#include <winternl.h>

namespace {

// What NtQueryInformationThread gives for ThreadBasicInformation.
struct BasicThreadInformation {
    NTSTATUS exitStatus;
    void* environmentBlock;
    CLIENT_ID clientId;
    ULONG_PTR affinityMask;
    LONG priority;
    LONG basePriority;
};

using QueryInformationThread = NTSTATUS(NTAPI*)(HANDLE, THREADINFOCLASS, void*, ULONG, ULONG*);
using StatusToError = ULONG(NTAPI*)(NTSTATUS);

template <typename Function>
Function NtdllFunction(const char* name)
{
    // Every process has ntdll mapped; its functions stay for the process's life.
    const FARPROC function = GetProcAddress(GetModuleHandleA("ntdll.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(function));
}

} // namespace

DWORD WINAPI ThreadIdOf(HANDLE thread)
{
    const auto query = NtdllFunction<QueryInformationThread>("NtQueryInformationThread");
    const auto statusToError = NtdllFunction<StatusToError>("RtlNtStatusToDosError");
    if (query == nullptr || statusToError == nullptr) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return 0;
    }
    BasicThreadInformation information = {};
    const NTSTATUS status = query(thread, ThreadBasicInformation, &information, sizeof information, nullptr);
    if (!NT_SUCCESS(status)) {
        SetLastError(statusToError(status));
        return 0;
    }
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(information.clientId.UniqueThread));
}

extern "C" DWORD(WINAPI* const quillaneGetThreadIdImport)(HANDLE) __asm__("__imp__GetThreadId@4") = ThreadIdOf;
