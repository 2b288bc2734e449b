// The module's entry point: the lines taken over from the program, shown in
// the ncurses dialog.
#include "module_loader/dialog_module.h"

#include <exception>
#include <string>
#include <vector>

#include "curses_dialog/terminal_viewer.h"

extern "C" __attribute__((visibility("default"))) int quillane_show_terminal_dialog_1(
    const char* const* lines, const std::size_t* sizes, std::size_t count)
{
    // No exception may cross the C call into the program; the session has given the terminal back by the time one
    // lands here, and the program writes the lines plainly instead.
    try {
        std::vector<std::string> copies;
        copies.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            copies.emplace_back(lines[i], sizes[i]);
        return RunTerminalViewer(copies);
    } catch (const std::exception&) {
        return kNoDialogTerminal;
    }
}
