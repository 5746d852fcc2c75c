#include "media/load_report.h"

#include <cstdarg>
#include <cstdio>
#include <string>

void ReportLoadFailure(const char* path, const char* format, ...) {
    // Paths are built with backslashes; the line shows them as the file
    // system does.
    std::string shown = path ? path : "";
    for (char& c : shown)
        if (c == '\\') c = '/';
    char reason[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof(reason), format, args);
    va_end(args);
    std::fprintf(stderr, "kairomi: %s: %s\n", shown.c_str(), reason);
}
