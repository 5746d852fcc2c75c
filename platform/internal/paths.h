// Internal path shim shared by every file call of the layer.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Turns a Windows-style path into a host path: '\' becomes '/', and when the
// exact path does not exist each component is matched without regard to case.
// Returns the converted path even when nothing matches.
std::string ResolvePath(const char* path);

// Reads a whole file (through ResolvePath). False when it is missing or
// cannot be read; `out` is then empty.
bool ReadWholeFile(const char* path, std::vector<unsigned char>* out);

}  // namespace platform
