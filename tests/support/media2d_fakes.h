// Test helpers for the 2D media tests: the recording device as they set it
// up, and small image and pack builders.
#pragma once

#include <string>
#include <vector>

#include "media/sprite.h"
#include "platform/testing.h"
#include "tests/support/recording_device.h"
#include "tests/support/temp_folder.h"

// A recording device that makes A8R8G8B8 textures only, as the 2D media ask for.
RecordingDevice Media2dDevice();
// A sprite layout: texels (tx, ty, tw, th) at screen point (sx, sy) of a
// 640x480 screen, depth 0.25, no offset.
SpriteLayoutRecord Media2dLayout(float tx, float ty, float tw, float th, float sx, float sy);
// The calls the 2D media tests follow, in order.
std::vector<std::string> Media2dCalls(const RecordingDevice& device);

struct Media2dPackEntry {
    std::string name;  // at most 128 bytes; exactly 128 leaves no terminator
    std::vector<BYTE> image;
};
// The decoded contents of a texture pack: count, table, images.
std::vector<BYTE> Media2dPackContents(const std::vector<Media2dPackEntry>& entries);
// Packs bytes into the packed file format and writes them to `path`.
void Media2dWritePacked(const std::string& path, const std::vector<BYTE>& contents);
void Media2dWriteFile(const std::string& path, const std::vector<BYTE>& bytes);
