// ThreadIdOf against kernel32's own GetThreadId, found at run time (in this
// program, as in Quillane.exe, the import named GetThreadId is ThreadIdOf):
// the same id for the handles of threads, the same 0 and last error for
// the handles that aren't, or may not be asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/thread_id.h"

namespace {

using GetThreadIdFunction = DWORD(WINAPI*)(HANDLE);

GetThreadIdFunction KernelGetThreadId()
{
    const FARPROC function = GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetThreadId");
    return reinterpret_cast<GetThreadIdFunction>(reinterpret_cast<void (*)()>(function));
}

DWORD WINAPI WaitForEvent(void* event)
{
    return WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
}

struct Answer {
    DWORD id;
    DWORD error;
};

Answer AskWith(GetThreadIdFunction function, HANDLE handle)
{
    SetLastError(ERROR_SUCCESS);
    const DWORD id = function(handle);
    return {id, id == 0 ? GetLastError() : ERROR_SUCCESS};
}

TEST(ThreadId, GivesWhatGetThreadIdGivesForEveryKindOfHandle)
{
    const GetThreadIdFunction kernelGetThreadId = KernelGetThreadId();
    ASSERT_NE(kernelGetThreadId, nullptr) << "this Windows has no GetThreadId to compare with";

    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    DWORD workerId = 0;
    HANDLE worker = CreateThread(nullptr, 0, WaitForEvent, event, 0, &workerId);
    ASSERT_NE(worker, nullptr);
    HANDLE waitOnly = OpenThread(SYNCHRONIZE, FALSE, workerId);
    ASSERT_NE(waitOnly, nullptr);

    struct Case {
        std::string name;
        HANDLE handle;
        DWORD id; // 0: no thread's id to give
    };
    const std::vector<Case> cases = {
        {"this thread's pseudo-handle", GetCurrentThread(), GetCurrentThreadId()},
        {"another thread's handle", worker, workerId},
        {"a handle without the right to ask", waitOnly, 0},
        {"this process's pseudo-handle", GetCurrentProcess(), 0},
        {"an event's handle", event, 0},
        {"no handle", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer ours = AskWith(ThreadIdOf, c.handle);
        const Answer windows = AskWith(kernelGetThreadId, c.handle);
        EXPECT_EQ(ours.id, c.id);
        EXPECT_EQ(ours.id, windows.id);
        EXPECT_EQ(ours.error, windows.error);
        if (c.id == 0) {
            EXPECT_NE(ours.error, static_cast<DWORD>(ERROR_SUCCESS));
        }
    }

    SetEvent(event);
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(waitOnly);
    CloseHandle(worker);
    CloseHandle(event);
}

} // namespace
