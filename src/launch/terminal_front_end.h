// What quillane does, for every program that falls back on the terminal:
// the viewer dialog when both ends are a terminal, plain lines otherwise.
#pragma once

// Lists the folders and shows them; returns the exit code, always 0.
int RunTerminalFrontEnd();

// Says on standard error, once per run, why the user-dirs.dirs that names
// the user's folders was refused, where it was: the list's lines show only
// the error text, as the Windows program's would. Called after the list
// is filled.
void SayWhyUserDirsWasRefused();
