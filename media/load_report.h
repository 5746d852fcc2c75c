// One stderr line per media file that fails to load, naming the file and what
// is wrong with it: "kairomi: data/aqua/aqua.dat: texture 12 (bg01.png): image
// too large (4096x4096)". Each failure is reported once, by the reader that
// finds it; callers that merely pass the failure on stay silent.
#pragma once

void ReportLoadFailure(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
