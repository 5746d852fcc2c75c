// The command line of a start: which mode of CApplication::Create it asks for
// and the window a screensaver chooser hands it. Both the Windows spelling
// (/s, /c:ID, /p ID, any case) and the Linux one (--screensaver ...) work.
#pragma once

#include <string>

enum {
    kCommandRun = 0,    // start in `mode`
    kCommandHelp = 1,   // print the usage on stdout, exit 0
    kCommandError = 2,  // print `error` and the usage on stderr, exit 2
};

struct CommandLine {
    int action = kCommandRun;
    int mode = 0;              // a start-up mode of CApplication::Create
    unsigned long window = 0;  // the native window id given with the mode, 0 when none
    std::string error;         // what is wrong, one line without a newline
};

// `words` are the arguments after the program's name.
CommandLine ParseCommandLine(int count, const char* const* words);

// Every form of the command line, one line each, ending in a newline.
const char* CommandLineUsage();
