# 32-bit Windows, the posix thread model: GoogleTest needs std::mutex, so the
# tests are built this way; it links winpthreads into every program.
set(QUILLANE_MINGW_THREADS posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-i686-common.cmake)
