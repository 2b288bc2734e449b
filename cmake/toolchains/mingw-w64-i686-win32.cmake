# 32-bit Windows, the win32 thread model: no winpthreads, so the released
# Quillane.exe, a single-threaded program, imports only what it calls and
# starts on Windows XP too.
set(QUILLANE_MINGW_THREADS win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-i686-common.cmake)
