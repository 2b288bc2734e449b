// What quillane does, for every program that falls back on the terminal:
// the viewer dialog when both ends are a terminal, plain lines otherwise.
#pragma once

// Lists the folders and shows them; returns the exit code, always 0.
int RunTerminalFrontEnd();
