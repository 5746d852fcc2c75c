// The generated meshes keep to a triangle budget of their time: a full tank
// draws about a hundred of them every frame on the main thread, so each one
// carries what its silhouette needs and no more. The count is of the faces
// the strips make: the device's triangles less the degenerate ones (two
// equal indices) that join rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "media/fish_body.h"
#include "media/msh_mesh.h"

namespace {

const std::string kData = KAIROMI_DATA_DIR;

long StripFaces(const BYTE* indices, DWORD count) {
    long n = 0;
    for (DWORD i = 2; i < count; ++i) {
        const WORD a = ReadFileU16(indices + 2 * (i - 2)), b = ReadFileU16(indices + 2 * (i - 1)),
                   c = ReadFileU16(indices + 2 * i);
        n += a != b && b != c && a != c;
    }
    return n;
}

// Faces of a .msh or .fh file; -1 when it cannot be read or checked.
long Triangles(const std::string& file) {
    BYTE* data = nullptr;
    size_t size = 0;
    if (!ReadMeshFileImage((kData + file).c_str(), &data, &size)) return -1;
    long n = -1;
    if (file.size() > 3 && file.compare(file.size() - 3, 3, ".fh") == 0) {
        FhImageView fh;
        if (ParseFhImage(data, size, &fh)) n = StripFaces(fh.indices, fh.indexCount);
    } else {
        MshImageView msh;
        if (ParseMshImage(data, size, &msh)) {
            n = 0;
            const BYTE* at = msh.firstSubset;
            for (DWORD s = 0; s < msh.subsetCount; ++s) {
                const MshSubsetView v = MshSubsetAt(at);
                n += StripFaces(v.indices, v.indexCount);
                at = v.indices + 2 * (size_t)v.indexCount;
            }
        }
    }
    delete[] data;
    return n;
}

}  // namespace

TEST(SampleMeshBudget, EveryMeshKeepsToItsTriangleBudget) {
    const struct {
        const char* file;
        long budget;
    } meshes[] = {
        // Fish bodies, the most numerous: at most 400 each.
        {"fish/fh00.fh", 400}, {"fish/fh01.fh", 400}, {"fish/fh02.fh", 400}, {"fish/fh04.fh", 400},
        {"fish/fh06.fh", 400}, {"fish/fh07.fh", 400}, {"fish/fh08.fh", 400},
        // A fish's fin set (the pectoral and the tail, both sides), drawn with every fish.
        {"fish/fn00.msh", 120}, {"fish/fn01.msh", 120}, {"fish/fn02.msh", 120}, {"fish/fn04.msh", 120},
        {"fish/fn06.msh", 120}, {"fish/fn07.msh", 120}, {"fish/fn08s.msh", 120}, {"fish/fn08u.msh", 120},
        // Invertebrate morph keys: the anemone at most 500, the smaller ones less.
        {"fish/is00.msh", 500}, {"fish/is01.msh", 500}, {"fish/kr00.msh", 400}, {"fish/kr01.msh", 400},
        {"fish/um00.msh", 250}, {"fish/um01.msh", 250}, {"fish/ka00.msh", 200}, {"fish/ka01.msh", 200},
        {"fish/um.msh", 150}, {"fish/ka.msh", 300},
        // The tank, its caustic floor and the rocks: one of each a frame.
        {"aqua/aqua.msh", 800}, {"aqua/ground.msh", 800}, {"rock/li_01.msh", 1200}, {"rock/li_02.msh", 400},
        {"rock/li_03.msh", 400},
    };
    for (const auto& m : meshes) {
        const long n = Triangles(m.file);
        std::printf("%-16s %5ld triangles (budget %ld)\n", m.file, n, m.budget);
        EXPECT_GT(n, 0) << m.file;
        EXPECT_LE(n, m.budget) << m.file;
    }
}
