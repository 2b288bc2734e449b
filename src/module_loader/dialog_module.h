// The interface that the programs define for their terminal dialog, a
// module of its own, modules/quillane-dialog.so in the programs' folder,
// which they load only when both ends are a terminal: ncurses, and the time
// the loader takes to map and bind it, stay out of every run through a pipe
// (docs/performance.md). This is all that the programs and the module
// share: a C call, which no C++ type or exception crosses. The module
// implements it (../curses_dialog); nothing here knows of the module.
#pragma once

#include <cstddef>

// The module's file, from the program's own folder. A folder of its own
// keeps it out of the linker's search (and CPack from asking ldconfig).
inline constexpr char kDialogModuleName[] = "modules/quillane-dialog.so";

// The one symbol the module exports. Its number changes whenever the call
// below does, so that a module of another build is refused, not misread.
inline constexpr char kDialogEntryName[] = "quillane_show_terminal_dialog_1";

// What the call returns besides the dialog's own result (1 for OK, 0 for
// Escape): ncurses can't drive this terminal, and nothing was drawn.
inline constexpr int kNoDialogTerminal = -1;

// Shows `count` lines, line i being sizes[i] bytes at lines[i], in the
// viewer dialog until it ends. A signal that stops it ends the process by
// that signal once the terminal is given back.
extern "C" int quillane_show_terminal_dialog_1(const char* const* lines, const std::size_t* sizes, std::size_t count);
using ShowTerminalDialogCall = decltype(&quillane_show_terminal_dialog_1);
