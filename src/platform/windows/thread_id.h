// A thread's id from a handle to it, on every Windows that Quillane.exe runs
// on: GetThreadId's work, which Windows XP lacks (see thread_id.cpp).
#pragma once

#include "win32_api.h"

// The id of the thread that THREAD is a handle to (the pseudo-handle
// GetCurrentThread() included), as GetThreadId gives it: 0 where the handle
// is no thread's or lacks THREAD_QUERY_INFORMATION access, with the last
// error saying why.
DWORD WINAPI ThreadIdOf(HANDLE thread);
