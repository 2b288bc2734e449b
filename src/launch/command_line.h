// The two options every GNU program answers, for each of our Linux
// programs; any other argument is ignored, as the programs take none.
#pragma once

// What --help says of a program: one paragraph, after the usage line.
struct ProgramDescription {
    const char* Name;    // as the user types it: "quillane"
    const char* Summary; // the paragraph, one line per sentence or so
};

// Where argv holds --help or --version, prints the help (usage, the
// paragraph, where the list is read from, the options) or the version
// (name, version, the licence) to standard output and returns true: the
// program then exits with 0. False otherwise.
bool AnswerHelpOrVersion(int argc, char** argv, const ProgramDescription& program);
