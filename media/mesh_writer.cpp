/*
 * Turns mesh descriptions into file images in memory, which WriteMeshBytes then puts on disk. The
 * binary builders append to a byte vector through the small Put helpers, which fix the byte order,
 * and go through Fail when a rule is broken, so a caller gets either a whole image or an empty
 * one. The .x builder assembles text in a local string and hands it over only when it is complete.
 * The SetMsh functions prepare the vertex part of a description and have to run before
 * BuildMshFile.
 */
#include "media/mesh_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "media/msh_mesh.h"

namespace {

// Writes the low byte first whatever the host's byte order: 0x112 becomes 12 01 00 00.
void PutU32(std::vector<BYTE>* out, DWORD v) {
    out->push_back((BYTE)(v & 0xFF));
    out->push_back((BYTE)((v >> 8) & 0xFF));
    out->push_back((BYTE)((v >> 16) & 0xFF));
    out->push_back((BYTE)((v >> 24) & 0xFF));
}

void PutU16(std::vector<BYTE>* out, WORD v) {
    out->push_back((BYTE)(v & 0xFF));
    out->push_back((BYTE)(v >> 8));
}

void PutF32(std::vector<BYTE>* out, float f) {
    DWORD bits;
    // Copying the bits keeps the exact float without an aliasing cast; 1.0f is 0x3F800000 and is
    // stored as 00 00 80 3F.
    std::memcpy(&bits, &f, 4);
    PutU32(out, bits);
}

void PutColour(std::vector<BYTE>* out, const D3DCOLORVALUE& c) {
    PutF32(out, c.r);
    PutF32(out, c.g);
    PutF32(out, c.b);
    PutF32(out, c.a);
}

// Material (68 bytes), the unused pointer word, then the name in 32 bytes.
bool PutMaterialRecord(std::vector<BYTE>* out, const D3DMATERIAL8& m, const std::string& name) {
    // 31 characters leave one byte of the 32 for the terminating zero, and a zero inside the name
    // would cut it short for a reader that takes it as a C string.
    if (name.size() > 31 || name.find('\0') != std::string::npos) return false;
    PutColour(out, m.Diffuse);
    PutColour(out, m.Ambient);
    PutColour(out, m.Specular);
    PutColour(out, m.Emissive);
    PutF32(out, m.Power);
    PutU32(out, 0);
    // Zero-filled first, so the bytes after the name are defined and the name is terminated. The
    // whole record is 68 + 4 + 32 = 104 bytes.
    char field[32] = {};
    std::memcpy(field, name.data(), name.size());
    out->insert(out->end(), field, field + 32);
    return true;
}

// Fewer than three indices make no triangle. With 4 vertices, index 3 passes and index 4 is
// refused.
bool StripValid(const std::vector<WORD>& strip, size_t vertexCount) {
    if (strip.size() < 3) return false;
    for (WORD i : strip) {
        if (i >= vertexCount) return false;
    }
    return true;
}

void PutVertex(std::vector<BYTE>* out, const MeshVertex& v) {
    PutF32(out, v.x);
    PutF32(out, v.y);
    PutF32(out, v.z);
    PutF32(out, v.nx);
    PutF32(out, v.ny);
    PutF32(out, v.nz);
    PutF32(out, v.u);
    PutF32(out, v.v);
}

bool Fail(std::vector<BYTE>* out) {
    out->clear();
    return false;
}

}  // namespace

// Replaces only the vertex part of the description; subsets already added stay, and their indices
// are checked against the new count in BuildMshFile.
void SetMshVertices(MshFileDesc* desc, const std::vector<MeshVertex>& vertices) {
    desc->fvf = MESHVERTEX_FVF;
    desc->stride = MESHVERTEX_STRIDE;
    desc->vertexCount = (DWORD)vertices.size();
    desc->vertexData.clear();
    for (const MeshVertex& v : vertices) PutVertex(&desc->vertexData, v);
}

void SetMshColorVertices(MshFileDesc* desc, const std::vector<MeshColorVertex>& vertices) {
    desc->fvf = MESHCOLORVERTEX_FVF;
    desc->stride = MESHCOLORVERTEX_STRIDE;
    desc->vertexCount = (DWORD)vertices.size();
    desc->vertexData.clear();
    for (const MeshColorVertex& v : vertices) {
        PutF32(&desc->vertexData, v.x);
        PutF32(&desc->vertexData, v.y);
        PutF32(&desc->vertexData, v.z);
        PutF32(&desc->vertexData, v.nx);
        PutF32(&desc->vertexData, v.ny);
        PutF32(&desc->vertexData, v.nz);
        // The colour goes out as one little-endian word, so 0xAARRGGBB lies in the file as BB GG
        // RR AA.
        PutU32(&desc->vertexData, v.color);
        PutF32(&desc->vertexData, v.u);
        PutF32(&desc->vertexData, v.v);
    }
}

bool BuildMshFile(const MshFileDesc& desc, std::vector<BYTE>* out) {
    out->clear();
    UINT fvfSize = D3DXGetFVFVertexSize(desc.fvf);
    // A stride larger than the FVF size is allowed and leaves padding in each vertex; a smaller
    // one would make neighbouring vertices overlap.
    if (fvfSize == 0 || desc.stride < fvfSize) return Fail(out);
    // The product is taken in 64 bits: 65536 vertices of stride 65536 would wrap to 0 in 32 bits
    // and match empty data.
    if ((unsigned long long)desc.vertexCount * desc.stride != desc.vertexData.size()) return Fail(out);
    // Strip indices are 16 bits wide, so 65535 is the highest vertex they can name.
    if (desc.vertexCount > 65536) return Fail(out);
    // Has to follow the size check, because it reads vertexCount x stride bytes from the data.
    if (!VertexGeometryFinite(desc.vertexData.data(), desc.vertexCount, desc.stride, desc.fvf)) return Fail(out);
    PutU32(out, desc.vertexCount);
    PutU32(out, (DWORD)desc.vertexData.size());
    PutU32(out, desc.fvf);
    PutU32(out, desc.stride);
    out->insert(out->end(), desc.vertexData.begin(), desc.vertexData.end());
    PutU32(out, (DWORD)desc.subsets.size());
    for (const MshSubsetDesc& s : desc.subsets) {
        // Subsets are checked while they are written, so a bad one may turn up after earlier ones
        // are already in the buffer; Fail drops them all.
        if (!StripValid(s.strip, desc.vertexCount)) return Fail(out);
        if (!PutMaterialRecord(out, s.material, s.textureName)) return Fail(out);
        PutU32(out, (DWORD)s.strip.size());
        for (WORD i : s.strip) PutU16(out, i);
    }
    return true;
}

// Counts, the strip and the floats are checked before the first byte is written; the texture name
// and the bones' vertex indices are checked on the way. Texture coordinates are not tested for
// being finite.
bool BuildFhFile(const FhFileDesc& desc, std::vector<BYTE>* out) {
    out->clear();
    size_t n = desc.vertices.size();
    if (n == 0 || n > 65536) return Fail(out);
    if (!StripValid(desc.strip, n)) return Fail(out);
    if (desc.bones.size() < 2) return Fail(out);
    auto finite = [](std::initializer_list<float> values) {
        for (float f : values)
            if (!std::isfinite(f)) return false;
        return true;
    };
    for (const MeshVertex& v : desc.vertices)
        if (!finite({v.x, v.y, v.z, v.nx, v.ny, v.nz})) return Fail(out);
    for (const FhBoneDesc& b : desc.bones) {
        if (!finite({b.zMax, b.zMin})) return Fail(out);
        for (int e = 0; e < 16; ++e)
            if (!finite({b.reference.m[e / 4][e % 4]})) return Fail(out);
    }
    for (const D3DXVECTOR3& a : desc.attachments)
        if (!finite({a.x, a.y, a.z})) return Fail(out);
    PutU32(out, (DWORD)n);
    for (const MeshVertex& v : desc.vertices) PutVertex(out, v);
    PutU32(out, (DWORD)desc.strip.size());
    for (WORD i : desc.strip) PutU16(out, i);
    if (!PutMaterialRecord(out, desc.material, desc.textureName)) return Fail(out);
    PutU32(out, (DWORD)desc.bones.size());
    for (const FhBoneDesc& b : desc.bones) {
        // The lists are only written in the later pass, but their indices are checked here. An
        // empty list is accepted and gives a count of 0.
        for (WORD i : b.vertices) {
            if (i >= n) return Fail(out);
        }
        PutF32(out, b.zMax);
        PutF32(out, b.zMin);
        // Elements go out row by row: e = 7 is row 1, column 3.
        for (int e = 0; e < 16; ++e) PutF32(out, b.reference.m[e / 4][e % 4]);
        // These zeros complete the fixed record: 8 + 64 + 12 + 4 + 4 = 92 bytes with the count
        // that follows.
        for (int e = 0; e < 3; ++e) PutF32(out, 0.0f);
        PutU32(out, 0);
        PutU32(out, (DWORD)b.vertices.size());
    }
    // The lists follow the last bone record without separators, so the bone order and the counts
    // above are what tells them apart.
    for (const FhBoneDesc& b : desc.bones) {
        for (WORD i : b.vertices) PutU16(out, i);
    }
    for (const D3DXVECTOR3& a : desc.attachments) {
        PutF32(out, a.x);
        PutF32(out, a.y);
        PutF32(out, a.z);
    }
    return true;
}

namespace {

void AppendFloat(std::string* s, float f) {
    // The longest finite float fits exactly: a sign, 39 digits, the point, 6 decimals and the
    // terminating zero make 48.
    char text[48];
    std::snprintf(text, sizeof(text), "%.6f", (double)f);
    *s += text;
}

// Writes the face count and the faces, with a comma between faces and a second semicolon after the
// last. Indices 0,1,2,2,1,3 give "2;", then "3;0,1,2;," and "3;2,1,3;;".
void AppendFaces(std::string* s, const std::vector<WORD>& triangles) {
    size_t faces = triangles.size() / 3;
    *s += std::to_string(faces) + ";\n";
    for (size_t f = 0; f < faces; ++f) {
        *s += "3;" + std::to_string(triangles[3 * f]) + "," + std::to_string(triangles[3 * f + 1]) + "," +
              std::to_string(triangles[3 * f + 2]) + ";";
        *s += (f + 1 < faces) ? ",\n" : ";\n";
    }
}

}  // namespace

bool BuildXFileText(const XMeshDesc& desc, std::string* out) {
    out->clear();
    size_t n = desc.positions.size();
    if (n == 0 || desc.triangles.empty() || desc.triangles.size() % 3 != 0) return false;
    if (!desc.normals.empty() && desc.normals.size() != n) return false;
    if (!desc.uvs.empty() && desc.uvs.size() != n) return false;
    for (WORD i : desc.triangles) {
        if (i >= n) return false;
    }
    for (const std::vector<D3DXVECTOR3>* list : {&desc.positions, &desc.normals})
        for (const D3DXVECTOR3& v : *list)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    // Built apart from out, which stays empty if a check above has failed.
    std::string s = "xof 0302txt 0032\n\nMesh mesh0 {\n";
    s += std::to_string(n) + ";\n";
    for (size_t i = 0; i < n; ++i) {
        AppendFloat(&s, desc.positions[i].x);
        s += ";";
        AppendFloat(&s, desc.positions[i].y);
        s += ";";
        AppendFloat(&s, desc.positions[i].z);
        // Each component ends in a semicolon; a comma then parts two vectors, while one more
        // semicolon closes the array.
        s += (i + 1 < n) ? ";,\n" : ";;\n";
    }
    AppendFaces(&s, desc.triangles);
    if (!desc.normals.empty()) {
        s += "MeshNormals {\n" + std::to_string(n) + ";\n";
        for (size_t i = 0; i < n; ++i) {
            AppendFloat(&s, desc.normals[i].x);
            s += ";";
            AppendFloat(&s, desc.normals[i].y);
            s += ";";
            AppendFloat(&s, desc.normals[i].z);
            s += (i + 1 < n) ? ";,\n" : ";;\n";
        }
        // There is one normal per position, so the normals' face list is the same as the mesh's.
        AppendFaces(&s, desc.triangles);
        s += "}\n";
    }
    if (!desc.uvs.empty()) {
        s += "MeshTextureCoords {\n" + std::to_string(n) + ";\n";
        for (size_t i = 0; i < n; ++i) {
            AppendFloat(&s, desc.uvs[i].x);
            s += ";";
            AppendFloat(&s, desc.uvs[i].y);
            s += (i + 1 < n) ? ";,\n" : ";;\n";
        }
        s += "}\n";
    }
    size_t faces = desc.triangles.size() / 3;
    s += "MeshMaterialList {\n1;\n" + std::to_string(faces) + ";\n";
    // Every face uses material 0, the only one in the list; three faces give "0,", "0," and "0;;".
    for (size_t f = 0; f < faces; ++f) s += (f + 1 < faces) ? "0,\n" : "0;;\n";
    s += "Material {\n1.000000;1.000000;1.000000;1.000000;;\n0.000000;\n0.000000;0.000000;0.000000;;\n"
         "0.000000;0.000000;0.000000;;\n}\n}\n";
    s += "}\n";
    *out = s;
    return true;
}

bool WriteMeshBytes(const char* path, const std::vector<BYTE>& bytes) {
    if (!path) return false;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    // An empty vector may have a null data pointer, so fwrite is skipped and an empty file
    // results.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so the file is closed even after a failed write. Its result counts too,
    // since buffered bytes may only reach the disk here.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

bool WriteMeshBytes(const char* path, const std::string& bytes) {
    return WriteMeshBytes(path, std::vector<BYTE>(bytes.begin(), bytes.end()));
}
