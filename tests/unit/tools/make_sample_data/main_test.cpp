// The generated sample data folder: every file present, the same bytes on
// every run, and every file accepted by the program's own loaders with the
// rules their consumers rely on. The generator as a command: its usage, and
// the folders it will and will not replace (only those it made).
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "aquarium/message_texts.h"
#include "media/fish_body.h"
#include "media/glyph_text.h"
#include "media/msh_mesh.h"
#include "media/packed_file.h"
#include "media/sound_set.h"
#include "media/texture_manager.h"
#include "media/x_mesh.h"
#include "screens/encyclopedia_texts.h"
#include "tests/support/media2d_fakes.h"
#include "tests/support/app_process.h"
#include "tests/support/media3d_fake_device.h"
#include "ui/sheet_layout.h"

namespace fs = std::filesystem;

namespace {

// Joined straight onto names such as "cursor.tga" throughout the tests, so the macro has to end in
// a path separator.
const std::string kData = KAIROMI_DATA_DIR;

// A file that cannot be opened gives an empty vector, the same as an empty file. A caller that
// must tell the two apart has to check for the file itself.
std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Puts a little-endian value together byte by byte, so the offset needs no alignment: bytes 01 02
// 00 00 give 0x201, that is 513. Nothing checks the range; the caller must know that o + 3 lies
// inside the buffer.
uint32_t U32(const std::vector<unsigned char>& b, size_t o) {
    return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
}

// Keys are paths relative to `root`, so two trees made in different places can be compared name by
// name and byte by byte.
std::map<std::string, std::vector<unsigned char>> Folder(const std::string& root) {
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), root).string();
        // The build's own stamp is not something the generator writes. If it were kept here, the
        // built folder would show a file that a fresh run does not have.
        if (rel == ".stamp") continue;
        files[rel] = ReadAll(e.path().string());
    }
    return files;
}

// The decoded images of a pack by name.
std::map<std::string, std::vector<unsigned char>> PackImages(const std::string& path) {
    // Layout read here: a 4-byte count, then one 136-byte entry per image (name from 0, size at
    // 128, offset at 132), then the image bytes. Offsets count from the end of the table, so with
    // 2 images the base is 4 + 2 * 136 = 276 and an offset of 0 means byte 276 of the unpacked
    // data.
    std::map<std::string, std::vector<unsigned char>> out;
    BYTE *alloc = nullptr, *data = nullptr;
    DWORD size = 0;
    // A pack that cannot be read comes back as an empty map, which the callers notice through
    // their size checks or through the missing names.
    if (!ReadPackedFile(path.c_str(), &alloc, &data, &size)) return out;
    // The bytes are copied before the buffer is released, and from here on only the copy is used.
    std::vector<unsigned char> b(data, data + size);
    delete[] alloc;
    uint32_t count = U32(b, 0);
    size_t base = 4 + 136 * size_t(count);
    for (uint32_t i = 0; i < count; ++i) {
        size_t e = 4 + 136 * size_t(i);
        std::string name(reinterpret_cast<const char*>(&b[e]));
        uint32_t sz = U32(b, e + 128), off = U32(b, e + 132);
        // A name that occurs twice in the table keeps only its last image. The map then has fewer
        // entries than the pack, which the count check in EveryFileIsPresent reports.
        out[name] = std::vector<unsigned char>(b.begin() + base + off, b.begin() + base + off + sz);
    }
    return out;
}

// Paths relative to the data folder. The four packs are listed as files here too; what is inside
// them is checked against PackNames.
const char* kLooseFiles[] = {
    "cursor.tga", "sv.bmp", "periphery/periphery.dat", "periphery/fid.dat", "fish/fish.dat", "aqua/aqua.dat",
    "rock/rock.dat", "fish/fh00.fh", "fish/fh01.fh", "fish/fh02.fh", "fish/fh04.fh", "fish/fh06.fh", "fish/fh07.fh",
    "fish/fh08.fh", "fish/fn00.msh", "fish/fn01.msh", "fish/fn02.msh", "fish/fn04.msh", "fish/fn06.msh",
    "fish/fn07.msh", "fish/fn08s.msh", "fish/fn08u.msh", "fish/is00.msh", "fish/is01.msh", "fish/kr00.msh",
    "fish/kr01.msh", "fish/um00.msh", "fish/um01.msh", "fish/um.msh", "fish/ka.msh", "fish/ka01.msh",
    "fish/ka00.msh", "aqua/aqua.msh", "aqua/ground.msh", "aqua/ground.x", "rock/li_01.msh", "rock/li_02.msh",
    "rock/li_03.msh", "rock/hli01.x", "rock/hli02.x", "rock/hli03.x", "rock/ali01.x", "rock/ali02.x",
    "rock/ali03.x", "snd/bgm.wav", "snd/swin.wav", "snd/smove.wav", "snd/scoin.wav", "snd/sdecision.wav",
    "snd/scansel.wav", "snd/sbuble.wav"};

// The image names a pack must hold, neither more nor fewer. The last branch answers for any name
// that is not one of the first three, so a new pack needs its own branch or it will be given the
// fish list.
std::vector<std::string> PackNames(const std::string& pack) {
    std::vector<std::string> n;
    if (pack == "periphery") {
        n = {"sh00.dds", "sh01.dds", "sh02.dds", "sh04.dds", "sh05.dds", "sh06.dds", "pr.dds", "fonts.dds"};
        for (int i = 0; i < 6; ++i) n.push_back("mdl" + std::to_string(i) + ".dds");
    } else if (pack == "aqua") {
        n = {"bg1.dds", "bg2.dds", "bg3.dds", "bg4.dds", "bg5.dds", "kk_01.dds", "bub.dds", "bub2.dds", "es_1a.dds",
             "sand.dds", "glass.dds"};
        // Two digits with a leading zero: Caust00.dds to Caust29.dds. With the 11 names above, the
        // aqua pack comes to 41 images.
        for (int i = 0; i < 30; ++i) {
            char b[16];
            std::snprintf(b, sizeof b, "Caust%02d.dds", i);
            n.push_back(b);
        }
    } else if (pack == "rock") {
        n = {"lb_1.dds", "lb_2.dds", "lb_3.dds", "rock.dds", "weed.dds"};
    } else {
        for (const char* s : {"body00", "body01", "body02", "body04", "body06", "body07", "body08", "fin00", "fin01",
                              "fin02", "fin04", "fin06", "fin07", "fin08s", "fin08u", "anem", "jelly", "slug", "slugx",
                              "foot", "shell"})
            n.push_back(std::string(s) + ".dds");
    }
    return n;
}

} // namespace

TEST(SampleData, EveryFileIsPresent) {
    for (const char* f : kLooseFiles) {
        struct stat st;
        EXPECT_EQ(stat((kData + f).c_str(), &st), 0) << f;
        EXPECT_GT(st.st_size, 0) << f;
    }
    for (const char* pack : {"periphery", "fish", "aqua", "rock"}) {
        auto images = PackImages(kData + pack + "/" + pack + ".dat");
        std::vector<std::string> want = PackNames(pack);
        // Equal counts together with every wanted name being found make the two sets the same, so
        // an extra image in the pack fails here even though the loop below looks only for missing
        // ones.
        EXPECT_EQ(images.size(), want.size()) << pack;
        for (const std::string& n : want) EXPECT_TRUE(images.count(n)) << pack << " lacks " << n;
    }
}

TEST(SampleData, GeneratorGivesTheSameBytesEveryRun) {
    TempFolder temp("sample");
    // Drops the last character of the path, because the commands below add their own slash before
    // "a" and "b".
    std::string tmp = temp.Path().substr(0, temp.Path().size() - 1);
    std::string gen = std::string(KAIROMI_BIN_DIR) + "/make_sample_data";
    // Both runs must succeed before anything is compared, since walking a folder that was never
    // made would throw.
    ASSERT_EQ(std::system((gen + " " + tmp + "/a > /dev/null").c_str()), 0);
    ASSERT_EQ(std::system((gen + " " + tmp + "/b > /dev/null").c_str()), 0);
    auto a = Folder(tmp + "/a"), b = Folder(tmp + "/b"), built = Folder(kData);
    // With equal sizes, finding each file of `a` in `b` proves the two runs wrote the same set.
    // The built folder is only checked for holding everything a fresh run writes; its size is not
    // compared.
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        // The count comes first so that operator[] is not reached for a missing name, where it
        // would add an empty entry to the map.
        EXPECT_TRUE(b.count(name) && b[name] == bytes) << name << " differs between two runs";
        EXPECT_TRUE(built.count(name) && built[name] == bytes) << name << " differs from the built folder";
    }
}

TEST(SampleData, PacksLoadThroughTheTextureManager) {
    RecordingDevice device = Media2dDevice();
    for (const char* pack : {"periphery", "fish", "aqua", "rock"}) {
        // A new manager for each pack, so an image can only be found in the pack just loaded and
        // not in one left over from an earlier round.
        CTextureManager textures;
        // The data path uses forward slashes and the folder ends in a backslash, so this also
        // needs the loader to accept both kinds of separator in one path.
        std::string folder = kData + pack + "\\";
        textures.SetFolder(folder.c_str());
        ASSERT_EQ(textures.AddPack(&device, (std::string(pack) + ".dat").c_str(), 1), 1) << pack;
        for (const std::string& n : PackNames(pack)) {
            TextureHandle h = textures.GetTexture(&device, n.c_str(), 1);
            EXPECT_NE(*h, nullptr) << n;
        }
    }
}

// Ink stays 1 texel inside the left and top edge and 2 inside the right and
// bottom edge; sheet borders and digit-strip origins stay transparent.
TEST(SampleData, SheetPicturesAreInkedInsideTransparentMargins) {
    auto images = PackImages(kData + "periphery/periphery.dat");
    // The keys are the sheet numbers that the layout's pictures carry; there is no 3. A sheet
    // missing from the pack becomes an empty vector here and is stopped by the size assertion
    // below.
    std::map<int, std::vector<unsigned char>> sheets = {{0, images["sh00.dds"]}, {1, images["sh01.dds"]},
                                                        {2, images["sh02.dds"]}, {4, images["sh04.dds"]},
                                                        {5, images["sh05.dds"]}};
    // Reads the alpha byte of one texel of an uncompressed DDS: 128 bytes of header with the width
    // at byte 16, then four bytes a texel with alpha last. On a sheet 512 wide, texel (2, 1) has
    // its alpha at 128 + (512 + 2) * 4 + 3 = 2187. The coordinates are not checked.
    auto alpha = [&](int sheet, int x, int y) {
        const auto& b = sheets[sheet];
        int w = int(U32(b, 16));
        return b[128 + (size_t(y) * w + x) * 4 + 3];
    };
    // This loop has to run first: it establishes that each sheet holds width * height texels after
    // its header, which the later reads through `alpha` depend on.
    for (auto& [id, b] : sheets) {
        ASSERT_GE(b.size(), 128u);
        int h = int(U32(b, 12)), w = int(U32(b, 16));
        ASSERT_EQ(b.size(), 128 + size_t(w) * h * 4);
        // The OR of two alphas is zero only when both are, so one check covers the two opposite
        // borders.
        for (int i = 0; i < w; ++i) EXPECT_EQ(alpha(id, i, 0) | alpha(id, i, h - 1), 0) << "sheet " << id;
        for (int i = 0; i < h; ++i) EXPECT_EQ(alpha(id, 0, i) | alpha(id, w - 1, i), 0) << "sheet " << id;
    }
    int checked = 0;
    sheet_layout::ForEachPicture([&](const sheet_layout::SheetPicture& p) {
        const auto& r = p.r;
        int ink = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) ink += alpha(p.sheet, x, y) > 0;
        EXPECT_GT(ink, 0) << "empty picture on sheet " << p.sheet << " at " << r.x << "," << r.y;
        // Pictures with another margin kind only have to contain some ink; the strict frame
        // applies to the normal kind alone.
        if (p.margin == sheet_layout::kMarginNormal) {
            int stray = 0;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    // For a picture at x = 10 that is 20 wide, columns 10, 28 and 29 are margin
                    // and ink may stand in 11 to 27. Rows follow the same rule.
                    bool margin = x == r.x || y == r.y || x >= r.x + r.w - 2 || y >= r.y + r.h - 2;
                    if (margin) stray += alpha(p.sheet, x, y) > 0;
                }
            EXPECT_EQ(stray, 0) << "ink in the margin on sheet " << p.sheet << " at " << r.x << "," << r.y;
        }
        ++checked;
    });
    // Guards against a pass by default: if the layout handed out few pictures or none, the checks
    // in the callback would have proved nothing.
    EXPECT_GT(checked, 200);
    for (const auto& f : sheet_layout::kDigitFonts) {
        if (f.x0 == 2 && f.y0 == 480) continue; // font 3 overlaps fonts 0 and 1 and is never drawn
        // Looks at the 3 x 3 texels centred on the origin, so the neighbours above and to the left
        // must be clear as well as the origin itself. An origin must therefore lie at least one
        // texel inside the sheet.
        for (int y = f.y0 - 1; y <= f.y0 + 1; ++y)
            for (int x = f.x0 - 1; x <= f.x0 + 1; ++x) EXPECT_EQ(alpha(0, x, y), 0) << "digit strip origin " << f.x0;
    }
    // Pictures whose widgets crop or reuse them keep their ink in a tighter box.
    struct Box { int sheet, x, y, w, h, ix0, iy0, ix1, iy1; };
    // The first four numbers after the sheet are a position and a size, while the last four are
    // inclusive corners of the permitted ink. The arrowhead covers x 384 to 404, and its ink must
    // stay within 386 to 401.
    std::vector<Box> boxes = {
        {0, 384, 324, 21, 25, 386, 326, 401, 346},  // the arrowhead every arrow crop shows
        {0, 48, 444, 88, 12, 49, 445, 133, 455},    // "コイン": the rows both the HUD (from 445) and the setup show
        {0, 477, 12, 10, 1, 479, 12, 484, 12},      // the mercury column row the gauge stretches
    };
    // Five rows of the same shape, 20 texels apart. The last, i = 4, starts at y = 450 and may
    // carry ink from 452 to 465.
    for (int i = 0; i < 5; ++i) boxes.push_back({0, 194, 370 + 20 * i, 132, 18, 196, 372 + 20 * i, 322, 385 + 20 * i});
    for (const Box& b : boxes) {
        int inside = 0;
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) {
                bool in = x >= b.ix0 && x <= b.ix1 && y >= b.iy0 && y <= b.iy1;
                if (!in) EXPECT_EQ(alpha(b.sheet, x, y), 0) << "ink outside its box at " << x << "," << y;
                else inside += alpha(b.sheet, x, y) > 0;
            }
        EXPECT_GT(inside, 0) << b.x << "," << b.y;
    }
    // The tube rows of the thermometer are stretched: all eight alike.
    const auto& s0 = sheets[0];
    // Row 20 is the pattern for the others. All four channels are compared, so a difference in
    // colour counts even where the alpha is equal. The offsets take the sheet to be 512 texels
    // wide.
    for (int y = sheet_layout::kThermometerTubeTop + 1; y <= sheet_layout::kThermometerTubeBottom; ++y)
        for (int x = 426; x < 450; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(s0[128 + (size_t(y) * 512 + x) * 4 + c], s0[128 + (size_t(20) * 512 + x) * 4 + c]);
}

// The digits are white ink that the widgets tint: every texel of every digit
// cell is grey (alpha carries the coverage), white but for the dark outline
// of the smallest font, and the ten cells of a font differ so that a number
// can be told by its shape.
TEST(SampleData, DigitsAreWhiteInkOfTenShapes) {
    auto images = PackImages(kData + "periphery/periphery.dat");
    struct Strip { const char* sheet; int x0, y0, w, h; bool outlined; };
    std::vector<Strip> strips;
    // Only the first three fonts of the table are taken; the fourth is the one that is never
    // drawn. Index 2 is the smallest, the only one allowed a dark outline.
    for (int f = 0; f < 3; ++f) {
        const auto& g = sheet_layout::kDigitFonts[f];
        strips.push_back({"sh00.dds", g.x0, g.y0, g.w, g.h, f == 2});
    }
    strips.push_back({"sh02.dds", sheet_layout::kBigDigits.x0, sheet_layout::kBigDigits.y0,
                      sheet_layout::kBigDigits.w, sheet_layout::kBigDigits.h, false});
    for (const Strip& s : strips) {
        const auto& b = images[s.sheet];
        ASSERT_EQ(b.size(), 128u + 512 * 512 * 4) << s.sheet;
        std::vector<std::vector<int>> cells(10);
        for (int d = 0; d < 10; ++d) {
            int most = 0;
            for (int y = s.y0; y < s.y0 + s.h; ++y)
                for (int x = s.x0 + d * s.w; x < s.x0 + (d + 1) * s.w; ++x) {
                    const unsigned char* t = &b[128 + (size_t(y) * 512 + x) * 4];  // B, G, R, A
                    // The shape is kept as a mask of texels that are at least half covered, so
                    // digits that differ only in faint edges count as equal. It is stored before
                    // transparent texels are skipped, which keeps all ten masks of a font the same
                    // length and in the same order.
                    cells[d].push_back(t[3] >= 128);
                    if (t[3] == 0) continue;
                    // Looking at blue alone is enough, as the check below also demands that the
                    // three colours are equal. A grey of 0x80 is neither white nor outline and
                    // fails in any font.
                    const bool white = t[0] >= 0xc0, outline = s.outlined && t[0] <= 0x30;
                    EXPECT_TRUE(t[0] == t[1] && t[1] == t[2] && (white || outline))
                        << s.sheet << " digit " << d << " at " << x << "," << y << " is not white ink";
                    if (white) most = std::max<int>(most, t[3]);
                }
            // The outline does not count towards this: some white texel must reach an alpha of
            // 192, so a digit made only of thin, half-transparent strokes fails.
            EXPECT_GE(most, 192) << s.sheet << " digit " << d;  // solid somewhere, also at 9 x 13
        }
        // Compares each of the 45 pairs once.
        for (int d = 0; d < 10; ++d)
            for (int e = d + 1; e < 10; ++e) EXPECT_NE(cells[d], cells[e]) << s.sheet << " digits " << d << ", " << e;
    }
}

TEST(SampleData, MeshesLoadWithTheirFormatsAndSubsets) {
    struct Want { const char* file; DWORD fvf; DWORD subsets; };
    // The format decides the vertex size. 0x112 is position, normal and one texture coordinate
    // pair, 12 + 12 + 8 = 32 bytes; 0x152 adds a 4-byte diffuse colour and makes 36.
    const Want want[] = {
        {"aqua/aqua.msh", 0x112, 2}, {"aqua/ground.msh", 0x152, 1}, {"rock/li_01.msh", 0x152, 2},
        {"rock/li_02.msh", 0x152, 2}, {"rock/li_03.msh", 0x152, 2}, {"fish/fn00.msh", 0x112, 2},
        {"fish/fn01.msh", 0x112, 2}, {"fish/fn02.msh", 0x112, 2}, {"fish/fn04.msh", 0x112, 2},
        {"fish/fn06.msh", 0x112, 2}, {"fish/fn07.msh", 0x112, 1}, {"fish/fn08s.msh", 0x112, 1},
        {"fish/fn08u.msh", 0x112, 1}, {"fish/is00.msh", 0x112, 2}, {"fish/is01.msh", 0x112, 2},
        {"fish/kr00.msh", 0x112, 1}, {"fish/kr01.msh", 0x112, 1}, {"fish/um00.msh", 0x112, 1},
        {"fish/um01.msh", 0x112, 1}, {"fish/ka01.msh", 0x112, 1}, {"fish/ka00.msh", 0x112, 1},
        {"fish/um.msh", 0x112, 1}, {"fish/ka.msh", 0x112, 1}};
    RecordingDevice device;
    std::map<std::string, std::pair<DWORD, DWORD>> shape;
    for (const Want& w : want) {
        CMshMesh mesh;
        ASSERT_EQ(mesh.Load(&device, (kData + w.file).c_str(), nullptr, 8), 1) << w.file;
        EXPECT_EQ(mesh.GetHeader().fvf, w.fvf) << w.file;
        EXPECT_EQ(mesh.GetHeader().stride, w.fvf == 0x152 ? 36u : 32u) << w.file;
        EXPECT_EQ(mesh.GetSubsetCount(), w.subsets) << w.file;
        shape[fs::path(w.file).filename().string()] = {mesh.GetVertexCount(), mesh.GetSubsetCount()};
        for (DWORD s = 0; s < mesh.GetSubsetCount(); ++s) EXPECT_GE(mesh.GetSubset(s)->indexCount, 3u);
        if (std::string(w.file) == "aqua/aqua.msh") {
            const D3DMATERIAL8& m = mesh.GetSubset(0)->material;
            // White in both diffuse and ambient gives six channels of 1.0, and their sum is exact
            // in float, so a plain equality works.
            EXPECT_EQ(m.Diffuse.r + m.Diffuse.g + m.Diffuse.b + m.Ambient.r + m.Ambient.g + m.Ambient.b, 6.0f);
            // The glass takes its colour and alpha from the water picture it
            // carries (seen past the backdrop's edges, never as black or grey).
            EXPECT_EQ(std::string(mesh.GetSubset(1)->textureName), "glass.dds");
            EXPECT_FLOAT_EQ(mesh.GetSubset(1)->material.Diffuse.a, 1.0f);
        }
    }
    // The two files of a pair are morph keys of one creature. Vertices can only be matched one to
    // one if both have the same number, so changing the detail of one key means changing the other
    // as well.
    for (auto p : {std::make_pair("is00.msh", "is01.msh"), std::make_pair("kr00.msh", "kr01.msh"),
                   std::make_pair("um00.msh", "um01.msh"), std::make_pair("ka01.msh", "ka00.msh")})
        EXPECT_EQ(shape[p.first], shape[p.second]) << p.first;
}

TEST(SampleData, FishBodiesPutEveryVertexAndFinPointInABone) {
    RecordingDevice texDevice = Media2dDevice();
    RecordingDevice device;
    CTextureManager textures;
    for (const char* f : {"fh00.fh", "fh01.fh", "fh02.fh", "fh04.fh", "fh06.fh", "fh07.fh", "fh08.fh"}) {
        CFishBody body;
        ASSERT_EQ(body.Load(&device, (kData + "fish/" + f).c_str(), &textures), 1) << f;
        ASSERT_GE(body.GetBoneCount(), 2u);
        // Counts how many bones list each vertex. At the end 0 would mean a vertex that no bone
        // moves and 2 one that is claimed twice; only 1 is right.
        std::vector<int> owners(body.GetVertexCount(), 0);
        const FhBoneRecord* bones = body.GetBones();
        const MeshVertex* v = body.GetReferenceVertices();
        for (DWORD b = 0; b < body.GetBoneCount(); ++b)
            for (DWORD k = 0; k < bones[b].vertexCount; ++k) {
                WORD i = bones[b].vertices[k];
                // Has to be an assertion, because the index is used on `owners` and on the vertex
                // array straight after.
                ASSERT_LT(i, body.GetVertexCount());
                ++owners[i];
                // The lower end is excluded and the upper end included, so a vertex on a joint
                // fits one bone only: with bones (-1, 0] and (0, 1], z = 0 goes to the first.
                EXPECT_TRUE(v[i].z > bones[b].zMin && v[i].z <= bones[b].zMax) << f;
            }
        for (int o : owners) EXPECT_EQ(o, 1) << f;
        // A non-finite reference vertex would carry through every bend.
        for (DWORD i = 0; i < body.GetVertexCount(); ++i) {
            // Walks from x over eight floats in a row, which takes MeshVertex to be laid out as 32
            // bytes of floats with nothing between them.
            const float* p = &v[i].x;
            for (int c = 0; c < 8; ++c) ASSERT_TRUE(std::isfinite(p[c])) << f << " vertex " << i;
        }
        // Fin points are held to the same half-open ranges, but here one matching bone is enough;
        // a second match would not be noticed.
        for (DWORD a = 0; a < FH_ATTACHMENT_COUNT; ++a) {
            float z = body.GetAttachmentPoints()[a].z;
            bool in = false;
            for (DWORD b = 0; b < body.GetBoneCount(); ++b) in = in || (z > bones[b].zMin && z <= bones[b].zMax);
            EXPECT_TRUE(in) << f << " attachment " << a;
        }
    }
}

TEST(SampleData, HullsLoadAsMeshVerticesOfStride32) {
    RecordingDevice device;
    for (const char* f : {"aqua/ground.x", "rock/hli01.x", "rock/hli02.x", "rock/hli03.x", "rock/ali01.x",
                          "rock/ali02.x", "rock/ali03.x"}) {
        CXMesh mesh;
        ASSERT_EQ(mesh.Load(&device, (kData + f).c_str(), nullptr, 1), 1) << f;
        EXPECT_EQ(mesh.GetFVF(), 0x112u) << f;
        EXPECT_EQ(mesh.GetStride(), 32u) << f;
        ASSERT_NE(mesh.GetMesh(), nullptr);
        DWORD faces = mesh.GetMesh()->GetNumFaces();
        EXPECT_GT(faces, 0u) << f;
        if (std::string(f).find("hli") != std::string::npos) { EXPECT_LE(faces, 200u) << f; }
        // Facing as the device sees it: n = (b - a) x (c - b) points to the side that must be seen.
        ID3DXMesh* m = mesh.GetMesh();
        BYTE *vb = nullptr, *ib = nullptr;
        ASSERT_EQ(m->LockVertexBuffer(0, &vb), D3D_OK);
        ASSERT_EQ(m->LockIndexBuffer(0, &ib), D3D_OK);
        const WORD* idx = reinterpret_cast<const WORD*>(ib);
        double volume = 0;
        int down = 0;
        for (DWORD i = 0; i < faces; ++i) {
            float p[3][3];
            for (int k = 0; k < 3; ++k) {
                // The index is checked before it is turned into a byte offset into the locked
                // vertices.
                ASSERT_LT(idx[3 * i + k], m->GetNumVertices());
                std::memcpy(p[k], vb + 32 * idx[3 * i + k], 12);
            }
            float e1[3], e2[3];
            // The second edge runs from b to c, not from a to c; the cross product is the same
            // either way.
            for (int k = 0; k < 3; ++k) { e1[k] = p[1][k] - p[0][k]; e2[k] = p[2][k] - p[1][k]; }
            // Only the height of the normal is needed. For a = (0,0,0), b = (0,0,1), c = (1,0,0)
            // the edges are (0,0,1) and (1,0,-1), so ny = 1 * 1 - 0 * -1 = 1 and the face looks
            // up. Swapping b and c gives -1.
            float ny = e1[2] * e2[0] - e1[0] * e2[2];
            // Zero counts as wrong too, so an upright or collapsed triangle in the ground or a
            // rock top fails the test.
            down += ny <= 0;
            // Adds a · (b x c), six times the signed volume of the tetrahedron between the face
            // and the origin. Over a closed surface the sum does not depend on where the origin
            // lies, and it is positive when the faces look outward. Only the sign is used, so the
            // factor of six stays in.
            volume += p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) - p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
                      p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
        }
        m->UnlockVertexBuffer();
        m->UnlockIndexBuffer();
        // A closed hull must have faces that look down, so it is judged by its volume as a whole.
        // The open surfaces enclose nothing and are judged face by face.
        if (std::string(f).find("hli") != std::string::npos) EXPECT_GT(volume, 0) << f << ": a closed hull faces outward";
        else EXPECT_EQ(down, 0) << f << ": tops and ground face up";
    }
}

TEST(SampleData, GlyphTableHoldsEveryCharacterOfTheTexts) {
    auto fid = ReadAll(kData + "periphery/fid.dat");
    ASSERT_EQ(fid.size() % 4, 0u);
    std::set<char16_t> codes;
    // Each record is four bytes with the character code in the first two, low byte first. The set
    // drops repeats, which is why its size is compared with the number of records.
    for (size_t i = 0; i < fid.size(); i += 4) codes.insert(char16_t(fid[i] | fid[i + 1] << 8));
    EXPECT_EQ(codes.size(), fid.size() / 4) << "a code appears twice";
    EXPECT_LE(codes.size(), size_t(sheet_layout::kMaxGlyphs));
    EXPECT_EQ(fid[0] | fid[1] << 8, 0x20) << "glyph 0 is the space";
    std::vector<const char16_t*> texts;
    for (auto& m : g_waterMessageLines) for (auto* s : m) texts.push_back(s);
    for (auto& m : g_algaeMessageLines) for (auto* s : m) texts.push_back(s);
    for (auto& m : g_temperatureMessageLines) for (auto* s : m) texts.push_back(s);
    texts.push_back(g_newSpeciesMessageLine);
    texts.push_back(g_feedMessageLine);
    for (auto* s : g_deathSpeciesLines) texts.push_back(s);
    for (auto* s : g_deathCauseLines) texts.push_back(s);
    for (auto* s : g_speciesDescriptionLines) texts.push_back(s);
    // A null pointer or an empty line passes without a check, so tables with unused entries can be
    // added to the list as they are.
    for (const char16_t* s : texts)
        for (; s && *s; ++s) EXPECT_TRUE(codes.count(*s)) << "U+" << std::hex << int(*s);
    // Page shape of the descriptions.
    for (int p = 0; p < 11; ++p)
        for (int l = 0; l < 10; ++l) {
            size_t n = std::char_traits<char16_t>::length(g_speciesDescriptionLines[p * 10 + l]);
            EXPECT_LE(n, 20u);
            EXPECT_EQ(n > 0, l < g_speciesDescriptionLineCounts[p]) << p << "," << l;
        }
    EXPECT_EQ(std::u16string(g_speciesDescriptionLines[0]), u"キンチャクダイの仲間。非常に高価な魚");

    RecordingDevice device = Media2dDevice();
    CTextureManager textures;
    textures.SetFolder((kData + "periphery\\").c_str());
    // The pack has to be in the manager before the font is loaded, since LoadGlyphFont is handed
    // that manager.
    ASSERT_EQ(textures.AddPack(&device, "periphery.dat", 1), 1);
    ASSERT_EQ(LoadGlyphFont(&device, &textures, kData.c_str()), 1);
    EXPECT_EQ(g_glyphCodeCount, codes.size());
    // The font is global state, shown by the count read above, and would otherwise outlive this
    // test along with its fake device.
    ReleaseGlyphFont();
}

TEST(SampleData, WavesReadThroughTheWaveSource) {
    for (const char* f : {"bgm.wav", "swin.wav", "smove.wav", "scoin.wav", "sdecision.wav", "scansel.wav",
                          "sbuble.wav"}) {
        CWaveSource wave;
        ASSERT_GE(wave.Open((kData + "snd\\" + f).c_str(), nullptr, CWaveSource::kModeRead), 0) << f;
        WAVEFORMATEX* fmt = wave.GetFormat();
        ASSERT_NE(fmt, nullptr);
        int channels = std::string(f) == "bgm.wav" ? 2 : 1;
        EXPECT_EQ(fmt->nChannels, channels) << f;
        EXPECT_EQ(fmt->nSamplesPerSec, 22050u) << f;
        EXPECT_EQ(fmt->wBitsPerSample, 16) << f;
        EXPECT_GT(wave.GetSize(), 0u) << f;
        // A sample frame is 2 bytes for each channel, so the data must end on a whole frame: a
        // multiple of 4 for the music and of 2 for the effects.
        EXPECT_EQ(wave.GetSize() % (2u * channels), 0u) << f;
        // 16 bars of 4 beats at 84 beats a minute last 64 * 60 / 84 seconds, which at 22050 frames
        // a second is exactly 1008000 frames of 4 bytes. A loop of any other length would be out
        // of step with the beat.
        if (channels == 2) { EXPECT_EQ(wave.GetSize(), 1008000u * 4) << "the music loop is 16 bars at 84 BPM"; }
        wave.Close();
    }
}

namespace {

const std::string kGenerator = std::string(KAIROMI_BIN_DIR) + "/make_sample_data";

// Makes the parent folders as needed and replaces a file that is already there. An empty text
// gives an empty file, which is how the tests place markers and stamps.
void Put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every entry under `root` (links not followed) with a file's contents or a
// link's target: a picture of what is there, to see that nothing changed.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> seen;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        // The name is worked out from the text of the path alone. fs::relative would resolve links
        // first and list a link under the name of its target.
        std::string name = it->path().lexically_relative(root).string();
        // Links must be tested first: is_regular_file follows a link, so a link to a file would be
        // recorded as that file's contents and a changed target could go unseen.
        if (it->is_symlink()) seen[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file()) {
            std::ifstream f(it->path(), std::ios::binary);
            seen[name] = std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        } else seen[name] = "(folder)";
    }
    return seen;
}

// Runs the generator with `folder` as the current folder.
AppProcessResult RunIn(const std::string& folder, const std::vector<std::string>& args) {
    char previous[4096];
    // If the folder cannot be entered, the generator is not started, since its relative arguments
    // would then be applied to whatever folder the tests run in.
    if (!getcwd(previous, sizeof previous) || chdir(folder.c_str()) != 0) return AppProcessResult();
    AppProcessResult r = RunAppProcess(kGenerator, args, {}, 60000);
    // The current folder belongs to the whole test process, so it is put back before returning.
    // ADD_FAILURE is used because the fatal assertions cannot be used in a function that returns a
    // value.
    if (chdir(previous) != 0) ADD_FAILURE() << "cannot go back to " << previous;
    return r;
}

class MakeSampleData : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = AppMakeTempFolder("kairomi_gen");
        // A fatal failure here keeps the test body from running; with an empty root, paths like
        // root_ + "/desk" would start at the top of the file system.
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override { AppRemoveFolder(root_); }
    std::string root_;
};

}  // namespace

TEST_F(MakeSampleData, HelpPrintsTheUsageAndBadCommandLinesEndWithStatus2) {
    Put(root_ + "/mine.txt", "mine");
    for (const char* help : {"--help", "-h"}) {
        AppProcessResult r = RunIn(root_, {help});
        EXPECT_EQ(r.exitCode, 0) << help << r.output;
        EXPECT_NE(r.output.find("usage: make_sample_data DATA_DIR [--preview DIR]"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("--preview DIR"), std::string::npos);
    }
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"out", "-x"}, "unknown option '-x'"},
        {{"out", "--preview"}, "'--preview' needs a folder"},
        {{}, "no folder to write"},
        {{"a", "b"}, "one data folder at a time"},
        {{"same", "--preview", "same/"}, "the data and preview folders are one"},
    };
    for (const Case& c : cases) {
        AppProcessResult r = RunIn(root_, c.args);
        // Status 2 stands for a command line that makes no sense, 1 for a folder that is refused.
        // The cases here must fail before any folder is looked at for replacing.
        EXPECT_EQ(r.exitCode, 2) << c.error << r.output;
        EXPECT_NE(r.output.find(c.error), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << r.output;
    }
    // Nothing was made or removed: no folders named after the options.
    EXPECT_EQ(Snapshot(root_), (std::map<std::string, std::string>{{"mine.txt", "mine"}}));
}

TEST_F(MakeSampleData, RefusesEveryFolderItDidNotMakeAndTouchesNothingInIt) {
    // The current folder (root/desk) and everything around it.
    Put(root_ + "/desk/notes.txt", "notes");
    Put(root_ + "/desk/user/photo.jpg", "photo");
    // `own` carries the marker and could be replaced on its own. That makes it the test for
    // refusals that come from elsewhere: through the link, or because of the preview folder named
    // beside it.
    Put(root_ + "/desk/own/.make_sample_data", "");
    Put(root_ + "/desk/own/aqua/old.txt", "old");
    Put(root_ + "/desk/file", "a file");
    // The target is relative to the link's own folder, so this points at desk/own. It is refused
    // even though what it leads to has the marker.
    fs::create_symlink("own", root_ + "/desk/link");
    fs::create_directories(root_ + "/desk/sub/deeper");
    struct Case {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{"."}, "current folder"},
        {{"./"}, "current folder"},
        {{".."}, "current folder or one of its parents"},
        {{root_}, "one of its parents"},
        {{"sub/deeper/../.."}, "current folder"},
        {{"/"}, "one of its parents"},
        {{"user"}, "not made by make_sample_data"},
        {{"file"}, "not a folder"},
        {{"link"}, "a link"},
        // The preview folder is held to the same rule; the data folder is
        // not written when the preview folder is refused.
        {{"new", "--preview", "user"}, "not made by make_sample_data"},
        {{"--preview", "."}, "current folder"},
        {{"own", "--preview", "link"}, "a link"},
    };
    // Taken once, after the setup, and compared after each case, so a run that changes something
    // is reported with its own arguments.
    const auto before = Snapshot(root_);
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        AppProcessResult r = RunIn(root_ + "/desk", c.args);
        EXPECT_EQ(r.exitCode, 1) << shown << r.output;
        EXPECT_NE(r.output.find("will not replace"), std::string::npos) << shown << r.output;
        EXPECT_NE(r.output.find(c.why), std::string::npos) << shown << r.output;
        EXPECT_EQ(Snapshot(root_), before) << shown;
    }
}

// A run over its own earlier output: every old file goes, the marker is
// there, nothing is left beside it. (The preview folder goes through the same
// steps; making the previews takes longer than a unit test may.)
TEST_F(MakeSampleData, ReplacesItsOwnEarlierOutput) {
    // The marker is empty, so its presence alone has to be enough for the folder to be recognised.
    Put(root_ + "/data/.make_sample_data", "");
    Put(root_ + "/data/stale.dds", "stale");
    AppProcessResult r = RunIn(root_, {"data/"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto files = Snapshot(root_ + "/data");
    EXPECT_EQ(files.count(".make_sample_data"), 1u);
    // The snapshot counts folders as well as files, so this is a rough check that a full set was
    // written, not a count of files.
    EXPECT_GT(files.size(), 40u);
    EXPECT_EQ(files.count("stale.dds"), 0u);
    EXPECT_EQ(files.count("sv.bmp"), 1u);
    // Lists the test's root itself, so a working folder left next to the output by the generator
    // would show up as a second entry.
    std::vector<std::string> beside;
    for (auto& e : fs::directory_iterator(root_)) beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"data"});
}

// A data folder of a build from before the marker holds the build's stamp and
// only files the generator writes: it is replaced. One more file of anyone's
// and it is refused, after the work, with nothing touched.
TEST_F(MakeSampleData, ABuildsDataFolderFromBeforeTheMarkerIsReplaced) {
    Put(root_ + "/old/.stamp", "");
    Put(root_ + "/old/sv.bmp", "older picture");
    Put(root_ + "/old/aqua/ground.msh", "older mesh");
    AppProcessResult r = RunIn(root_, {"old"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(root_ + "/old/.make_sample_data"));
    // The stamp is gone because the folder is replaced as a whole; writing over the old files one
    // by one would have left it in place.
    EXPECT_FALSE(fs::exists(root_ + "/old/.stamp"));
    // The text put there is 13 bytes long, so a size above 100 shows that the picture was written
    // anew.
    EXPECT_GT(fs::file_size(root_ + "/old/sv.bmp"), 100u);
}

TEST_F(MakeSampleData, AStampedFolderHoldingAnythingElseIsRefused) {
    Put(root_ + "/old/.stamp", "");
    Put(root_ + "/old/sv.bmp", "older picture");
    // The foreign file sits in a subfolder that the generator also uses, so looking at the top
    // level alone would not find it.
    Put(root_ + "/old/aqua/my notes.txt", "mine");
    const auto before = Snapshot(root_);
    AppProcessResult r = RunIn(root_, {"old"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("not made by make_sample_data"), std::string::npos) << r.output;
    EXPECT_EQ(Snapshot(root_), before);
}
