// Shared pieces of the fuzz targets: a scratch folder of this process into
// which an input is written as the file a loader reads, and the in-memory
// fake device the D3DX loader tests use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/recording_device.h"

// The process's own scratch folder (made at the first call, removed at exit),
// ending in '/'.
const std::string& FuzzFolder();

// Writes the bytes to `name` inside the scratch folder (subfolders are
// made) and returns the file's full path.
std::string FuzzWriteFile(const std::string& name, const uint8_t* data, size_t size);

// One device for the whole run; its record is emptied on every call.
RecordingDevice* FuzzDevice();
