// Writes the starting corpus of every fuzz target: the generated data of the
// target's kind (large files cut down to small ones of the same layout) and
// a few small hand-made files the generated data lacks (PNG and JPEG
// variants, BMP depths and headers, run-length TGA, DXT).
//
//   make_fuzz_seeds DATA_FOLDER SEED_FOLDER
//
// SEED_FOLDER/<target>/ is made for each target.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "media/mesh_writer.h"
#include "media/packed_file.h"
#include "media/texture_manager.h"
#include "media/wave_writer.h"
#include "tests/support/image_files.h"

namespace fs = std::filesystem;

namespace {

using imagefiles::Bytes;
using imagefiles::Put16;
using imagefiles::Put32;

// Set by main from argv[2] before the first Save; Save and the temporary wave folder in MeshSeeds
// build their paths from it.
std::string g_seeds;
// Counts calls of Save, so a name saved twice for one target counts twice although the later file
// replaces the earlier one.
int g_written = 0;

void Save(const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(g_seeds + "/" + target);
    std::ofstream out(g_seeds + "/" + target + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ++g_written;
}

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the low byte first: 34 12 00 00 gives 0x1234. The top byte is widened to uint32_t before
// its shift because a byte of 0x80 or more would reach the sign bit of an int. The caller must
// have four readable bytes at `p`.
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// ---------------------------------------------------------------- images

// A w x h PNG of the colour type and depth; palette images get four entries
// and a tRNS chunk.
Bytes MakePng(int w, int h, int colorType, int depth, bool interlace) {
    int channels = colorType == PNG_COLOR_TYPE_RGBA         ? 4
                   : colorType == PNG_COLOR_TYPE_RGB        ? 3
                   : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                            : 1;
    // Rows are rounded up to whole bytes: six grey pixels of depth 2 are 12 bits and take 2 bytes.
    size_t rowBytes = (static_cast<size_t>(w) * channels * depth + 7) / 8;
    Bytes pixels(rowBytes * h);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + (i / rowBytes) * 11);
    if (colorType != PNG_COLOR_TYPE_PALETTE) return imagefiles::Png(w, h, colorType, depth, interlace, pixels);
    // Palette indices within the four entries (this maker uses depth 4 for them).
    for (uint8_t& p : pixels) p &= 0x33;
    // The mask above leaves each 4-bit index at 0 to 3. The two tRNS bytes make entry 0 fully
    // transparent and entry 1 about half; PNG takes entries without a tRNS byte as opaque.
    return imagefiles::Png(w, h, colorType, depth, interlace, pixels, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255},
                           {0, 128});
}

Bytes MakeJpeg(int w, int h, int components, bool progressive) {
    // The first callback adjusts the compressor's settings, the second fills one row of w *
    // components samples whose values wrap at 256.
    return imagefiles::Jpeg(
        w, h, components,
        [&](jpeg_compress_struct* c) {
            jpeg_set_quality(c, 80, TRUE);
            if (progressive) jpeg_simple_progression(c);
        },
        [&](unsigned y, unsigned char* row) {
            for (size_t x = 0; x < static_cast<size_t>(w) * components; ++x)
                row[x] = static_cast<unsigned char>(x * 9 + y * 5);
        });
}

// infoSize 40 (masks after it when bit fields), or 108 (masks inside).
Bytes MakeBmp(int32_t w, int32_t h, uint16_t bits, uint32_t compression, uint32_t infoSize) {
    Bytes palette;
    // Writes the full table of 2^bits four-byte entries, which the zero colour count in the header
    // below stands for. Entry 1 is stored as 01 03 05 00: blue 1, green 3, red 5.
    if (bits <= 8)
        for (uint32_t i = 0; i < (1u << bits); ++i) Put32(&palette, i * 0x00050301u);
    Bytes masks;
    // Compression 3 means bit fields. The 40-byte header has no room for masks, so red, green and
    // blue follow it; the 16-bit ones are 5-6-5.
    if (compression == 3 && infoSize == 40) {
        Put32(&masks, bits == 16 ? 0xF800 : 0xFF0000);
        Put32(&masks, bits == 16 ? 0x07E0 : 0xFF00);
        Put32(&masks, bits == 16 ? 0x001F : 0xFF);
    }
    // BMP rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    uint32_t stride = ((static_cast<uint32_t>(w) * bits + 31) / 32) * 4;
    // A negative height marks a top-down image. Sizes need the plain row count, while the height
    // field below keeps the sign.
    uint32_t rows = static_cast<uint32_t>(h < 0 ? -h : h);
    // Pixels start after the 14-byte file header, the info header, masks and palette: 14 + 40 +
    // 1024 = 1078 for 8 bits. The pieces appended below must add up to this.
    uint32_t offset = 14 + infoSize + static_cast<uint32_t>(masks.size() + palette.size());
    Bytes b = {'B', 'M'};
    Put32(&b, offset + stride * rows);
    Put32(&b, 0);
    Put32(&b, offset);
    Put32(&b, infoSize);
    Put32(&b, static_cast<uint32_t>(w));
    Put32(&b, static_cast<uint32_t>(h));
    Put16(&b, 1);
    Put16(&b, bits);
    Put32(&b, compression);
    Put32(&b, stride * rows);
    Put32(&b, 2835);
    Put32(&b, 2835);
    Put32(&b, 0);
    Put32(&b, 0);
    // The longer header continues with the red, green, blue and alpha masks, low byte first, and
    // the rest stays zero. The size must be at least 56 for the four masks to fit.
    if (infoSize > 40) {
        Bytes extra(infoSize - 40, 0);
        uint32_t m[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k) extra[4 * i + k] = static_cast<uint8_t>(m[i] >> (8 * k));
        b.insert(b.end(), extra.begin(), extra.end());
    }
    b.insert(b.end(), masks.begin(), masks.end());
    b.insert(b.end(), palette.begin(), palette.end());
    for (uint32_t i = 0; i < stride * rows; ++i) b.push_back(static_cast<uint8_t>(i * 13));
    return b;
}

// A nonzero fourcc gives a block-compressed header, zero a 32-bit one with alpha. The body is
// appended unchecked, so its length must suit the size and format.
Bytes MakeDds(uint32_t w, uint32_t h, uint32_t fourcc, const Bytes& body) {
    Bytes d = fourcc ? imagefiles::DdsHeader(w, h, 0x4, fourcc, 0, 0, 0, 0, 0)
                     : imagefiles::DdsHeader(w, h, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    d.insert(d.end(), body.begin(), body.end());
    return d;
}

Bytes Pattern(size_t n) {
    Bytes b(n);
    // The i >> 3 term keeps the bytes from repeating with a period of 256: byte 0 is 0, byte 256
    // is 32.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 29 + (i >> 3));
    return b;
}

void ImageSeeds() {
    Save("fuzz_image", "rgba.png", MakePng(5, 3, PNG_COLOR_TYPE_RGBA, 8, false));
    Save("fuzz_image", "rgb_interlaced.png", MakePng(9, 7, PNG_COLOR_TYPE_RGB, 8, true));
    Save("fuzz_image", "grey2.png", MakePng(6, 2, PNG_COLOR_TYPE_GRAY, 2, false));
    Save("fuzz_image", "grey_alpha16.png", MakePng(3, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false));
    Save("fuzz_image", "palette.png", MakePng(4, 4, PNG_COLOR_TYPE_PALETTE, 4, false));
    Save("fuzz_image", "colour.jpg", MakeJpeg(16, 8, 3, false));
    Save("fuzz_image", "grey.jpg", MakeJpeg(9, 9, 1, false));
    Save("fuzz_image", "progressive.jpg", MakeJpeg(24, 16, 3, true));
    Save("fuzz_image", "rgb24.bmp", MakeBmp(3, 2, 24, 0, 40));
    Save("fuzz_image", "topdown32.bmp", MakeBmp(2, -2, 32, 0, 40));
    Save("fuzz_image", "palette1.bmp", MakeBmp(9, 2, 1, 0, 40));
    Save("fuzz_image", "palette4.bmp", MakeBmp(3, 3, 4, 0, 40));
    Save("fuzz_image", "palette8.bmp", MakeBmp(2, 2, 8, 0, 40));
    Save("fuzz_image", "bitfields16.bmp", MakeBmp(3, 2, 16, 3, 40));
    Save("fuzz_image", "v4_bitfields32.bmp", MakeBmp(2, 2, 32, 3, 108));
    // 0x82 repeats one pixel (1, 2, 3) three times and 0x02 is followed by three literal pixels,
    // together the six pixels of 3 x 2.
    Save("fuzz_image", "rle24.tga", imagefiles::Tga(10, 3, 2, 24, 0x20, {0x82, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // One packet of four equal pixels fills the whole 2 x 2 image, so the run crosses the end of a
    // row.
    Save("fuzz_image", "rle32_bottom_up.tga", imagefiles::Tga(10, 2, 2, 32, 0x08, {0x83, 1, 2, 3, 4}));
    Save("fuzz_image", "raw16.tga", imagefiles::Tga(2, 2, 2, 16, 0x21, Pattern(8)));
    Save("fuzz_image", "grey.tga", imagefiles::Tga(3, 3, 1, 8, 0x10, Pattern(3)));
    // The code spells DXT1 in the file's byte order. A 4 x 4 image is one block of 8 bytes; the 8
    // x 4 DXT5 image below is two blocks of 16.
    Save("fuzz_image", "dxt1.dds", MakeDds(4, 4, 0x31545844, Pattern(8)));
    Save("fuzz_image", "dxt5.dds", MakeDds(8, 4, 0x35545844, Pattern(32)));
    Save("fuzz_image", "argb.dds", MakeDds(2, 2, 0, Pattern(16)));
}

// ---------------------------------------------------------------- packs

struct PackEntry {
    std::string name;
    Bytes image;
};

// The decoded contents of a pack: count, table, images.
Bytes PackContents(const std::vector<PackEntry>& entries) {
    Bytes out;
    Put32(&out, static_cast<uint32_t>(entries.size()));
    // Offsets count from the end of the table, not from the start of the pack: images of 100 and
    // 50 bytes get 0 and 100.
    uint32_t offset = 0;
    for (const PackEntry& e : entries) {
        // The name field is zero-filled and a longer name is cut to one byte less than the field,
        // so a terminating zero remains.
        Bytes name(TEXTURE_PACK_NAME_SIZE, 0);
        std::memcpy(name.data(), e.name.data(), std::min<size_t>(e.name.size(), TEXTURE_PACK_NAME_SIZE - 1));
        out.insert(out.end(), name.begin(), name.end());
        Put32(&out, static_cast<uint32_t>(e.image.size()));
        Put32(&out, offset);
        offset += static_cast<uint32_t>(e.image.size());
    }
    // Images must follow in table order, without gaps, or the offsets above would point at the
    // wrong bytes.
    for (const PackEntry& e : entries) out.insert(out.end(), e.image.begin(), e.image.end());
    return out;
}

Bytes Packed(const Bytes& contents) {
    // The encoder is given a buffer with PACKED_WINDOW zero bytes in front of the contents, but
    // the length passed to it counts the contents alone.
    Bytes input(PACKED_WINDOW + contents.size(), 0);
    std::copy(contents.begin(), contents.end(), input.begin() + PACKED_WINDOW);
    // Leaves room for the 4-byte length, nine bits per content byte and one spare byte: 200 bytes
    // of contents get 4 + 225 + 1 = 230.
    Bytes out(4 + (9 * contents.size() + 7) / 8 + 1, 0);
    DWORD length = 0;
    EncodePacked(out.data() + 4, &length, input.data(), static_cast<DWORD>(contents.size()));
    // The prefix holds the unpacked size, low byte first, not the encoded one: 3000 is stored as
    // B8 0B 00 00.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(contents.size() >> (8 * i));
    out.resize(4 + length);
    return out;
}

// The pack's smallest images, in a pack of their own.
std::vector<PackEntry> SmallEntries(const fs::path& pack, size_t limit, size_t count) {
    std::vector<PackEntry> small;
    BYTE* allocation = nullptr;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!ReadPackedFile(pack.c_str(), &allocation, &data, &size)) return small;
    uint32_t n = size >= 4 ? Get32(data) : 0;
    // Computed in 64 bits so that a huge entry count cannot wrap round and pass the size check in
    // the loop condition.
    uint64_t tableEnd = 4 + static_cast<uint64_t>(TEXTURE_PACK_ENTRY_SIZE) * n;
    // Takes the first `count` entries in table order that fit the limit, without sorting by size.
    // A table running past the data gives no entries.
    for (uint32_t i = 0; tableEnd <= size && i < n && small.size() < count; ++i) {
        const BYTE* r = data + 4 + static_cast<size_t>(i) * TEXTURE_PACK_ENTRY_SIZE;
        // The size and offset follow a 128-byte name, so these numbers must stay in step with the
        // layout PackContents writes.
        uint32_t bytes = Get32(r + 128), offset = Get32(r + 132);
        // tableEnd comes first in the sum to keep it in 64 bits; an image reaching past the data
        // is skipped.
        if (bytes > limit || tableEnd + offset + bytes > size) continue;
        PackEntry e;
        e.name.assign(reinterpret_cast<const char*>(r), strnlen(reinterpret_cast<const char*>(r), 128));
        e.image.assign(data + tableEnd + offset, data + tableEnd + offset + bytes);
        small.push_back(e);
    }
    // The entries hold copies of their names and images, so the buffer can go now.
    delete[] allocation;
    return small;
}

void PackSeeds(const fs::path& data) {
    for (const char* pack : {"periphery/periphery.dat", "fish/fish.dat", "aqua/aqua.dat", "rock/rock.dat"}) {
        std::vector<PackEntry> small = SmallEntries(data / pack, 20000, 3);
        // A pack that can't be read, or has no image within the limit, gives no seeds at all, not
        // even its whole file.
        if (small.empty()) continue;
        std::string base = fs::path(pack).stem().string();
        // The same contents serve two targets: plain for the pack parser, and encoded with a
        // length prefix for the packed reader.
        Save("fuzz_texture_pack", base + "_small", PackContents(small));
        Save("fuzz_packed", base + "_small.dat", Packed(PackContents(small)));
        for (const PackEntry& e : small) Save("fuzz_image", base + "_" + e.name, e.image);
        // The generated pack itself, for the packed reader (cut to the
        // fuzzer's input size as it is read).
        Save("fuzz_packed", base + ".dat", ReadAll(data / pack));
    }
    Bytes tga = imagefiles::Tga(10, 2, 2, 32, 0x28, {0x83, 1, 2, 3, 4});
    Bytes dds = MakeDds(2, 2, 0, Pattern(16));
    Save("fuzz_texture_pack", "hand_two", PackContents({{"a.tga", tga}, {"sand.dds", dds}}));
    Save("fuzz_texture_pack", "hand_empty", PackContents({}));
    // The parentheses matter: this is 200 copies of 'a', where braces would make a list of two
    // bytes.
    Save("fuzz_packed", "text.dat", Packed(Bytes(200, 'a')));
    Save("fuzz_packed", "pattern.dat", Packed(Pattern(3000)));
    Save("fuzz_packed", "empty.dat", Packed({}));
}

// ---------------------------------------------------------------- meshes, sounds, fonts

void CopyKind(const fs::path& data, const std::string& target, const std::string& extension, uintmax_t limit) {
    for (auto it = fs::recursive_directory_iterator(data); it != fs::recursive_directory_iterator(); ++it) {
        // The extension is compared with its dot and case, and the size is asked of regular files
        // alone, as the tests run left to right.
        if (!it->is_regular_file() || it->path().extension() != extension || it->file_size() > limit) continue;
        // Subfolders are dropped from the name, so of two files with the same name the one visited
        // later remains.
        Save(target, it->path().filename().string(), ReadAll(it->path()));
    }
}

Bytes ToBytes(const std::vector<BYTE>& v) { return Bytes(v.begin(), v.end()); }

void MeshSeeds() {
    std::vector<MeshVertex> vertices = {
        {0, 0, 0, 0, 0, -1, 0, 0}, {1, 0, 0, 0, 0, -1, 1, 0}, {0, 1, 0, 0, 0, -1, 0, 1}, {1, 1, 0, 0, 0, -1, 1, 1}};
    D3DMATERIAL8 material{};
    material.Diffuse = {1, 1, 1, 1};
    MshFileDesc msh;
    SetMshVertices(&msh, vertices);
    msh.subsets.push_back({material, "sand.dds", {0, 1, 2, 3}});
    msh.subsets.push_back({material, "", {3, 2, 1}});
    std::vector<BYTE> bytes;
    if (BuildMshFile(msh, &bytes)) Save("fuzz_msh", "hand_quad.msh", ToBytes(bytes));

    FhFileDesc fh;
    fh.vertices = vertices;
    fh.strip = {0, 1, 2, 3};
    fh.material = material;
    fh.textureName = "fish.dds";
    // Bone 0 spans z from 0 to 1 and bone 1 from -1 to 0, each placed at the middle of its span.
    // They own vertices 0, 1 and 2, 3, so no vertex is shared or left out.
    for (int b = 0; b < 2; ++b) {
        FhBoneDesc bone;
        bone.zMax = b == 0 ? 1.0f : 0.0f;
        bone.zMin = b == 0 ? 0.0f : -1.0f;
        D3DXMatrixTranslation(&bone.reference, 0.0f, 0.0f, b == 0 ? 0.5f : -0.5f);
        bone.vertices = {static_cast<WORD>(2 * b), static_cast<WORD>(2 * b + 1)};
        fh.bones.push_back(bone);
    }
    // The first two points lie within bone 0's z span; the other two, at z 5, lie outside both
    // bones.
    for (int p = 0; p < 4; ++p) fh.attachments[p] = D3DXVECTOR3(0.1f * p, 0.0f, p < 2 ? 0.5f : 5.0f);
    if (BuildFhFile(fh, &bytes)) Save("fuzz_fish_body", "hand_two_bones.fh", ToBytes(bytes));

    // Frames, a named material used by reference, quads and normals per face.
    const char* x =
        "xof 0303txt 0032\n"
        "template Header { <3D82AB43-62DA-11cf-AB39-0020AF71E433> WORD major; }\n"
        "Material Red { 1.0; 0.0; 0.0; 1.0;; 5.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; TextureFilename { \"red.dds\"; } }\n"
        "Frame Root {\n"
        "  FrameTransformMatrix { 2,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; }\n"
        "  Frame Inner {\n"
        "    Mesh Box {\n"
        "      5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 0;0;1;;\n"
        "      2; 4;0,1,2,3;, 3;0,1,4;;\n"
        "      MeshNormals { 2; 0;0;-1;, 0;1;0;; 2; 4;0,0,0,0;, 3;1,1,1;; }\n"
        "      MeshTextureCoords { 5; 0;0;, 1;0;, 1;1;, 0;1;, 0.5;0.5;; }\n"
        "      MeshMaterialList { 2; 2; 0, 1;; { Red } Material { 0;0;1;1;; 1; 0;0;0;; 0;0;0;; } }\n"
        "    }\n"
        "  }\n"
        "}\n";
    Save("fuzz_xfile", "hand_frames.x", Bytes(x, x + std::strlen(x)));

    // WriteWaveFile writes to a path, so its files are made here and read back. The folder is
    // removed afterwards, or it would stay among the target folders.
    std::string dir = g_seeds + "/tmp_waves/";
    fs::create_directories(dir);
    std::vector<int16_t> samples(2 * 64);
    // 128 samples serve 64 stereo frames or the 100 mono ones. Values climb from -16000 and wrap
    // at sample 98, where 33000 becomes -32536.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 500 - 16000);
    if (WriteWaveFile((dir + "stereo.wav").c_str(), samples.data(), 64, 2, 22050))
        Save("fuzz_wave", "hand_stereo.wav", ReadAll(dir + "stereo.wav"));
    if (WriteWaveFile((dir + "mono.wav").c_str(), samples.data(), 100, 1, 11025))
        Save("fuzz_wave", "hand_mono.wav", ReadAll(dir + "mono.wav"));
    fs::remove_all(dir);
    // 8-bit mono with a list chunk before the data.
    Bytes wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    Put32(&wave, 16);
    Put16(&wave, 1);
    Put16(&wave, 1);
    Put32(&wave, 8000);
    Put32(&wave, 8000);
    Put16(&wave, 1);
    Put16(&wave, 8);
    for (char c : std::string("LIST")) wave.push_back(c);
    // The chunk declares 3 bytes but 4 follow: RIFF pads odd chunks to an even length, and a
    // reader must step over the pad to find "data".
    Put32(&wave, 3);
    wave.insert(wave.end(), {'a', 'b', 'c', 0});
    for (char c : std::string("data")) wave.push_back(c);
    Put32(&wave, 40);
    Bytes pcm = Pattern(40);
    wave.insert(wave.end(), pcm.begin(), pcm.end());
    // The RIFF size leaves out its own 8-byte header, so it can be filled in once all chunks are
    // there: 96 - 8 = 88.
    uint32_t riff = static_cast<uint32_t>(wave.size() - 8);
    for (int i = 0; i < 4; ++i) wave[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    Save("fuzz_wave", "hand_8bit_list.wav", wave);

    Bytes codes;
    for (uint32_t c : {0x6C34u, 0x69FDu, 0x306Eu, 0x9B5Au, 0x41u, 0x61u, 0x31u}) Put32(&codes, c);
    Save("fuzz_glyph_font", "hand_fid.dat", codes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER SEED_FOLDER\n", argv[0]);
        return 2;
    }
    fs::path data(argv[1]);
    g_seeds = argv[2];
    // Checked before the first Save, so a wrong data folder leaves no seeds behind.
    if (!fs::is_directory(data)) {
        std::fprintf(stderr, "%s: no data folder %s\n", argv[0], argv[1]);
        return 1;
    }
    ImageSeeds();
    for (const char* loose : {"cursor.tga", "sv.bmp"})
        if (fs::exists(data / loose)) Save("fuzz_image", loose, ReadAll(data / loose));
    PackSeeds(data);
    CopyKind(data, "fuzz_msh", ".msh", 1 << 16);
    CopyKind(data, "fuzz_fish_body", ".fh", 1 << 16);
    CopyKind(data, "fuzz_xfile", ".x", 1 << 16);
    CopyKind(data, "fuzz_wave", ".wav", 1 << 18);
    CopyKind(data, "fuzz_glyph_font", ".dat", 1 << 16);  // fid.dat (the packs are larger)
    // Runs after the copies, so a hand-made file replaces a copied one of the same name.
    MeshSeeds();
    std::printf("%d seed files in %s\n", g_written, argv[2]);
    return 0;
}
