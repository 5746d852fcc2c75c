// Helpers for the mesh and manager tests: what they read of the recording
// device's log, and files in a temporary folder.
#pragma once

#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/support/recording_device.h"

// The calls the mesh and manager tests follow, in order: creations, shaders
// and their constants, bindings, draws and the software-processing switch.
std::vector<std::string> Media3dCalls(const RecordingDevice& device);

// Writes bytes into a fresh file in the test program's temporary folder (a
// TempFolder, removed when the program ends) and returns its path, the folder
// written the Windows way.
std::string Media3dWriteTemp(const std::string& name, const std::vector<BYTE>& bytes);
std::string Media3dWriteTemp(const std::string& name, const std::string& text);
// The temporary folder with a trailing backslash, as the caches take folders.
std::string Media3dTempFolder();
