/*
 * Prepares devices, layouts and files for the 2D media tests. Pack bytes are built in memory by
 * Media2dPackContents; Media2dWritePacked takes such bytes, encodes them and passes the finished
 * file to Media2dWriteFile.
 */
#include "tests/support/media2d_fakes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "media/packed_file.h"

RecordingDevice Media2dDevice() {
    RecordingDevice device;
    device.textureFormats = {D3DFMT_A8R8G8B8};
    return device;
}

SpriteLayoutRecord Media2dLayout(float tx, float ty, float tw, float th, float sx, float sy) {
    return SpriteLayoutRecord{tx, ty, tw, th, sx, sy, 0.25f, 0.0f, 0.0f};
}

std::vector<std::string> Media2dCalls(const RecordingDevice& device) {
    return device.Log({"SetCursorProperties", "SetTexture", "SetVertexShader", "SetRenderState", "DrawPrimitiveUP"});
}

std::vector<BYTE> Media2dPackContents(const std::vector<Media2dPackEntry>& entries) {
    std::vector<BYTE> out;
    auto u32 = [&out](DWORD v) {
        for (int i = 0; i < 4; ++i) out.push_back((BYTE)(v >> (8 * i)));
    };
    u32((DWORD)entries.size());
    // Offsets count from the start of the image area, not of the pack: images of 10 and 6 bytes
    // get offsets 0 and 10.
    DWORD offset = 0;
    for (const Media2dPackEntry& e : entries) {
        BYTE name[128] = {};
        std::memcpy(name, e.name.data(), e.name.size() < 128 ? e.name.size() : 128);
        out.insert(out.end(), name, name + 128);
        u32((DWORD)e.image.size());
        u32(offset);
        offset += (DWORD)e.image.size();
    }
    for (const Media2dPackEntry& e : entries) out.insert(out.end(), e.image.begin(), e.image.end());
    return out;
}

void Media2dWriteFile(const std::string& path, const std::vector<BYTE>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void Media2dWritePacked(const std::string& path, const std::vector<BYTE>& contents) {
    // The encoder is handed PACKED_WINDOW zero bytes ahead of the contents, while the length it
    // gets counts the contents alone.
    std::vector<BYTE> prefixed(PACKED_WINDOW + contents.size(), 0);
    std::copy(contents.begin(), contents.end(), prefixed.begin() + PACKED_WINDOW);
    // Room for nine bits per input byte, rounded up, plus one spare byte: 8 bytes of contents
    // reserve 10.
    std::vector<BYTE> stream(((size_t)9 * contents.size() + 7) / 8 + 1, 0);
    DWORD length = 0;
    EncodePacked(stream.data(), &length, prefixed.data(), (DWORD)contents.size());
    std::vector<BYTE> file;
    DWORD n = (DWORD)contents.size();
    // The unpacked size goes first, low byte first, ahead of the encoded stream.
    for (int i = 0; i < 4; ++i) file.push_back((BYTE)(n >> (8 * i)));
    file.insert(file.end(), stream.begin(), stream.begin() + length);
    Media2dWriteFile(path, file);
}
