// Text .x files into ID3DXMesh on a fake device.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx8.h"
#include "platform/d3dx8/mesh.h"
#include "tests/support/recording_device.h"

namespace {

// A unit box: 8 corners, 6 quads with one normal each (so every corner is
// split into three vertices), UVs per corner, two materials.
const char kBox[] =
    "xof 0303txt 0032\n"
    "template Vector {\n <3D82AB5E-62DA-11cf-AB39-0020AF71E433>\n FLOAT x;\n FLOAT y;\n FLOAT z;\n}\n"
    "template MeshFace { <3D82AB5F-62DA-11cf-AB39-0020AF71E433> DWORD nFaceVertexIndices;"
    " array DWORD faceVertexIndices[nFaceVertexIndices]; }\n"
    "// corners\n"
    "Mesh box {\n"
    " 8;\n"
    " 0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;,\n"
    " 0.0;0.0;1.0;, 1.0;0.0;1.0;, 1.0;1.0;1.0;, 0.0;1.0;1.0;;\n"
    " 6;\n"
    " 4;0,3,2,1;, 4;4,5,6,7;, 4;0,1,5,4;, 4;3,7,6,2;, 4;0,4,7,3;, 4;1,2,6,5;;\n"
    " MeshNormals {\n"
    "  6; 0.0;0.0;-1.0;, 0.0;0.0;1.0;, 0.0;-1.0;0.0;, 0.0;1.0;0.0;, -1.0;0.0;0.0;, 1.0;0.0;0.0;;\n"
    "  6; 4;0,0,0,0;, 4;1,1,1,1;, 4;2,2,2,2;, 4;3,3,3,3;, 4;4,4,4,4;, 4;5,5,5,5;;\n"
    " }\n"
    " MeshTextureCoords {\n"
    "  8; 0.0;0.0;, 1.0;0.0;, 1.0;1.0;, 0.0;1.0;, 0.25;0.25;, 0.75;0.25;, 0.75;0.75;, 0.25;0.75;;\n"
    " }\n"
    " MeshMaterialList {\n"
    "  2; 6; 0,0,0,1,1,1;;\n"
    "  Material { 1.0;0.5;0.25;1.0;; 8.0; 0.1;0.2;0.3;; 0.0;0.0;0.0;; }\n"
    "  Material { 0.0;1.0;0.0;0.5;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { \"box.dds\"; } }\n"
    " }\n"
    " VertexDuplicationIndices { 8; 8; 0,1,2,3,4,5,6,7; }\n"
    "}\n";

// Eight floats, 32 bytes, in the order position, normal, UV. Vertices() copies raw buffer bytes
// into this struct, so it fits only meshes whose FVF is 0x112; the frame test, whose vertices are
// bare positions, reads its floats directly.
struct Vtx {
    float p[3], n[3], uv[2];
};

// Holds one set of loader outputs at a time. Load() replaces the set, Free() drops it, and
// TearDown() checks that the fake device has no buffer left, so a reference leaked by the loader
// or by a helper fails the test that caused it.
class D3dx8Mesh : public ::testing::Test {
protected:
    HRESULT Load(const std::string& text, DWORD options = D3DXMESH_SYSTEMMEM) {
        // The loader writes over the three pointers, so the earlier objects must be released
        // first. This lets a test call Load() repeatedly.
        Free();
        return platform::d3dx::LoadMeshFromXMemory(text.data(), text.size(), options, &device_, &adjacency_,
                                                   &materials_, &materialCount_, &mesh_);
    }
    // Accepts any mix of null and live pointers and leaves them all null, so calling it twice in a
    // row does no harm. The material count keeps its old value and means something only after a
    // successful load.
    void Free() {
        if (mesh_) mesh_->Release();
        if (adjacency_) adjacency_->Release();
        if (materials_) materials_->Release();
        mesh_ = nullptr;
        adjacency_ = materials_ = nullptr;
    }
    // Returns a copy that outlives the lock. Needs a loaded mesh with 32-byte vertices; with a
    // smaller stride the memcpy would read past the end of the buffer.
    std::vector<Vtx> Vertices() {
        BYTE* data = nullptr;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_EQ(mesh_->LockVertexBuffer(D3DLOCK_READONLY, &data), D3D_OK);
        std::vector<Vtx> v(mesh_->GetNumVertices());
        std::memcpy(v.data(), data, v.size() * sizeof(Vtx));
        mesh_->UnlockVertexBuffer();
        return v;
    }
    // Copies out the whole 16-bit index list, three entries per face in face order, so callers can
    // index it as face * 3 + corner.
    std::vector<uint16_t> Indices() {
        IDirect3DIndexBuffer8* ib = nullptr;
        EXPECT_EQ(mesh_->GetIndexBuffer(&ib), D3D_OK);
        BYTE* data = nullptr;
        ib->Lock(0, 0, &data, D3DLOCK_READONLY);
        std::vector<uint16_t> idx(mesh_->GetNumFaces() * 3);
        std::memcpy(idx.data(), data, idx.size() * 2);
        ib->Unlock();
        // GetIndexBuffer hands out a counted reference. Without this release the index buffer
        // would outlive the mesh and TearDown() would count it as live.
        ib->Release();
        return idx;
    }
    // The release has to come before the count, since a mesh still held by the fixture would keep
    // its buffers alive.
    void TearDown() override {
        Free();
        EXPECT_EQ(device_.LiveBuffers(), 0);
    }

    RecordingDevice device_;
    ID3DXMesh* mesh_ = nullptr;
    LPD3DXBUFFER adjacency_ = nullptr;
    LPD3DXBUFFER materials_ = nullptr;
    DWORD materialCount_ = 0;
};

TEST_F(D3dx8Mesh, BoxLoadsWithSplitNormalsAndFileOrder) {
    ASSERT_EQ(Load(kBox), D3D_OK);
    ASSERT_NE(mesh_, nullptr);
    // Six quads give two triangles each, 12 faces. Eight corners, each shared by three quads with
    // different normals, give 8 * 3 = 24 vertices.
    EXPECT_EQ(mesh_->GetNumFaces(), 12u);
    EXPECT_EQ(mesh_->GetNumVertices(), 24u);
    // 0x112 is D3DFVF_XYZ (0x002), D3DFVF_NORMAL (0x010) and D3DFVF_TEX1 (0x100): 12 + 12 + 8 = 32
    // bytes.
    EXPECT_EQ(mesh_->GetFVF(), 0x112u);
    EXPECT_EQ(D3DXGetFVFVertexSize(mesh_->GetFVF()), 32u);
    EXPECT_EQ(device_.lastBufferPool, D3DPOOL_SYSTEMMEM);

    std::vector<Vtx> v = Vertices();
    std::vector<uint16_t> idx = Indices();
    // The first eight vertices are the file's corners, in order, with their UVs.
    EXPECT_EQ(v[6].p[0], 1.0f);
    EXPECT_EQ(v[6].p[1], 1.0f);
    EXPECT_EQ(v[6].p[2], 1.0f);
    EXPECT_EQ(v[6].uv[0], 0.75f);
    EXPECT_EQ(v[6].uv[1], 0.75f);
    // Quads are fanned in file order: face 0 is (0, 3, 2), face 1 (0, 2, 1).
    EXPECT_EQ(std::vector<uint16_t>(idx.begin(), idx.begin() + 6), (std::vector<uint16_t>{0, 3, 2, 0, 2, 1}));
    const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (int f = 0; f < 12; ++f) {
        int quad = f / 2;
        // Even faces take quad corners 0, 1, 2 and odd faces 0, 2, 3. For f = 1 the quad is {0, 3,
        // 2, 1}, which gives corners 0, 2, 1.
        const int corners[3] = {quads[quad][0], quads[quad][f % 2 ? 2 : 1], quads[quad][f % 2 ? 3 : 2]};
        for (int k = 0; k < 3; ++k) {
            const Vtx& x = v[idx[f * 3 + k]];
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(x.n[c], normals[quad][c]) << "face " << f;
                // A split vertex may sit anywhere in the buffer, so its position is compared with
                // that of the file corner it came from. This relies on the first eight vertices
                // being the corners in file order.
                EXPECT_EQ(x.p[c], v[corners[k]].p[c]) << "face " << f;
            }
        }
        // The file's winding: (b - a) x (c - b) points along the face normal.
        D3DXVECTOR3 a(v[idx[f * 3]].p), b(v[idx[f * 3 + 1]].p), c(v[idx[f * 3 + 2]].p), e1 = b - a, e2 = c - b, n;
        // For face 0, a = (0,0,0), b = (0,1,0) and c = (1,1,0), so e1 = (0,1,0), e2 = (1,0,0) and
        // the cross product is (0,0,-1), the same way as the first normal. Reversed winding would
        // turn the dot product negative.
        D3DXVec3Cross(&n, &e1, &e2);
        D3DXVECTOR3 expect(normals[quad]);
        EXPECT_GT(D3DXVec3Dot(&n, &expect), 0.0f) << "face " << f;
    }

    // Must stop the test on a mismatch, because m[1] is read below.
    ASSERT_EQ(materialCount_, 2u);
    const D3DXMATERIAL* m = static_cast<const D3DXMATERIAL*>(materials_->GetBufferPointer());
    EXPECT_EQ(m[0].MatD3D.Diffuse.g, 0.5f);
    EXPECT_EQ(m[0].MatD3D.Power, 8.0f);
    EXPECT_EQ(m[0].MatD3D.Specular.b, 0.3f);
    EXPECT_EQ(m[0].pTextureFilename, nullptr);
    ASSERT_NE(m[1].pTextureFilename, nullptr);
    EXPECT_STREQ(m[1].pTextureFilename, "box.dds");
    EXPECT_EQ(m[1].MatD3D.Diffuse.a, 0.5f);

    // A closed box: every edge has a neighbour; faces 0 and 1 share the diagonal.
    const DWORD* adj = static_cast<const DWORD*>(adjacency_->GetBufferPointer());
    // One DWORD per face edge: 12 faces * 3 edges * 4 bytes = 144.
    ASSERT_EQ(adjacency_->GetBufferSize(), 12u * 3 * 4);
    // An edge without a neighbour is marked 0xFFFFFFFF, which would fail this bound.
    for (int i = 0; i < 36; ++i) EXPECT_LT(adj[i], 12u) << i;
    // The slot is face * 3 + edge, where edge k runs from corner k to corner (k + 1) % 3.
    EXPECT_EQ(adj[0 * 3 + 2], 1u);  // face 0 edge (2, 0)
    EXPECT_EQ(adj[1 * 3 + 0], 0u);  // face 1 edge (0, 2)

    // A null table asks for the count alone. The count is asserted to be 2 before the second call
    // fills the two-entry array.
    DWORD count = 0;
    ASSERT_EQ(mesh_->GetAttributeTable(nullptr, &count), D3D_OK);
    ASSERT_EQ(count, 2u);
    D3DXATTRIBUTERANGE table[2];
    ASSERT_EQ(mesh_->GetAttributeTable(table, &count), D3D_OK);
    EXPECT_EQ(table[0].AttribId, 0u);
    EXPECT_EQ(table[0].FaceStart, 0u);
    EXPECT_EQ(table[0].FaceCount, 6u);
    EXPECT_EQ(table[1].AttribId, 1u);
    EXPECT_EQ(table[1].FaceStart, 6u);
    EXPECT_EQ(table[1].FaceCount, 6u);
    EXPECT_LE(table[1].VertexStart + table[1].VertexCount, 24u);
}

TEST_F(D3dx8Mesh, OptimizeKeepsFaceOrderAndDrawSubsetDrawsItsRanges) {
    ASSERT_EQ(Load(kBox, D3DXMESH_MANAGED), D3D_OK);
    EXPECT_EQ(device_.lastBufferPool, D3DPOOL_MANAGED);
    // Taken before the call because OptimizeInplace changes the mesh itself. The file already
    // lists its faces by material (0,0,0,1,1,1), so sorting by attribute has nothing to move.
    std::vector<uint16_t> before = Indices();
    // 0xDEAD cannot be a neighbour in a 12-face mesh, so slots left unwritten show up in the
    // comparison below. The remap starts as zeros, which would pass for face 0 alone.
    std::vector<DWORD> adjOut(12 * 3, 0xDEAD), remap(12);
    ASSERT_EQ(mesh_->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_STRIPREORDER,
                                     static_cast<const DWORD*>(adjacency_->GetBufferPointer()), adjOut.data(),
                                     remap.data(), nullptr),
              D3D_OK);
    EXPECT_EQ(Indices(), before);
    EXPECT_EQ(std::memcmp(adjOut.data(), adjacency_->GetBufferPointer(), 36 * 4), 0);
    for (DWORD i = 0; i < 12; ++i) EXPECT_EQ(remap[i], i);

    // Drops the calls recorded while loading, so what follows comes from the draw.
    device_.log.clear();
    ASSERT_EQ(mesh_->DrawSubset(1), D3D_OK);
    // The two creation calls are listed so that a buffer made while drawing would push the count
    // past four.
    const std::vector<std::string> log = device_.Log({"CreateVertexBuffer", "CreateIndexBuffer", "SetStreamSource",
                                                      "SetIndices", "SetVertexShader", "DrawIndexedPrimitive"});
    ASSERT_EQ(log.size(), 4u);
    // 274 is 0x112 in decimal: the FVF code takes the place of a shader handle.
    EXPECT_EQ(log[0], "SetVertexShader 274");
    EXPECT_EQ(log[1], "SetStreamSource 0 buffer 32");
    EXPECT_EQ(log[2], "SetIndices buffer 0");
    D3DXATTRIBUTERANGE table[2];
    // Goes in as the capacity of the table, so it must be set before the call.
    DWORD count = 2;
    mesh_->GetAttributeTable(table, &count);
    // 4 is D3DPT_TRIANGLELIST. Subset 1 starts at face 6, so its first index is 6 * 3 = 18, and it
    // draws 6 triangles.
    EXPECT_EQ(log[3], "DrawIndexedPrimitive 4 " + std::to_string(table[1].VertexStart) + " " +
                                  std::to_string(table[1].VertexCount) + " 18 6");
    device_.log.clear();
    EXPECT_EQ(mesh_->DrawSubset(7), D3D_OK);  // no such attribute: nothing drawn
    EXPECT_TRUE(device_.log.empty());
}

TEST_F(D3dx8Mesh, FramesPlaceTheirMeshesAndMaterialsAreShared) {
    const std::string text =
        "xof 0302txt 0064\n"
        "Material Shiny { 0.5;0.5;0.5;1.0;; 1.0; 1.0;1.0;1.0;; 0.0;0.0;0.0;; TextureFilename { \"a.tga\"; } }\n"
        "Frame outer {\n"
        " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,5,0,1;; }\n"
        " Frame inner {\n"
        "  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 1,0,0,1;; }\n"
        "  Mesh tri { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;;\n"
        "   MeshMaterialList { 1; 1; 0;; { Shiny } } }\n"
        " }\n"
        " Mesh flat { 4; 0;0;0;, 1;0;0;, 1;0;1;, 0;0;1;; 1; 4;0,3,2,1;; }\n"
        "}\n";
    ASSERT_EQ(Load(text), D3D_OK);
    // Neither mesh has normals or UVs, so a vertex is 12 bytes and the buffer can be copied into
    // p[7][3]. The triangle gives 3 vertices and 1 face, the quad 4 vertices and 2 faces.
    EXPECT_EQ(mesh_->GetFVF(), static_cast<DWORD>(D3DFVF_XYZ));
    EXPECT_EQ(mesh_->GetNumFaces(), 3u);
    ASSERT_EQ(mesh_->GetNumVertices(), 7u);
    BYTE* data = nullptr;
    ASSERT_EQ(mesh_->LockVertexBuffer(0, &data), D3D_OK);
    float p[7][3];
    std::memcpy(p, data, sizeof p);
    mesh_->UnlockVertexBuffer();
    // (1, 0, 0) scaled by 2, moved by 1 in x, then by 5 in y.
    EXPECT_EQ(p[1][0], 3.0f);
    // Pins the order of the transforms, inner before outer. The other way round, (1,0,0) would
    // become (1,5,0) and then (3,10,0).
    EXPECT_EQ(p[1][1], 5.0f);
    EXPECT_EQ(p[2][2], 2.0f);
    // The second mesh only gets the outer frame.
    EXPECT_EQ(p[5][0], 1.0f);
    // The triangle takes slots 0 to 2, so slot 5 is the quad's third vertex, (1,0,1), moved up by
    // 5 and not scaled.
    EXPECT_EQ(p[5][1], 5.0f);
    ASSERT_EQ(materialCount_, 1u);
    const D3DXMATERIAL* m = static_cast<const D3DXMATERIAL*>(materials_->GetBufferPointer());
    EXPECT_STREQ(m[0].pTextureFilename, "a.tga");
}

TEST_F(D3dx8Mesh, DamagedFilesFail) {
    const std::string tri = "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;; }\n";
    const std::string head = "xof 0303txt 0032\n";
    // The undamaged text must load first; otherwise the cases built from the same pieces could
    // fail for a reason other than their damage.
    ASSERT_EQ(Load(head + tri), D3D_OK);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"binary", "xof 0303bin 0032" + tri},
        {"compressed", "xof 0303tzip0032" + tri},
        {"other version", "xof 0201txt 0032" + tri},
        {"no magic", "xoff0303txt 0032" + tri},
        {"header only", head},
        {"short", "xof 03"},
        {"index past vertices", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,3;; }"},
        {"vertex count lies", head + "Mesh t { 1000; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;; }"},
        {"face count lies", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 500000; 3;0,2,1;; }"},
        {"two-corner face", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 2;0,2;; }"},
        {"corner count lies", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 4000000000;0,2,1;; }"},
        {"negative count", head + "Mesh t { -3; 0;0;0;; 0;; }"},
        {"normal face count", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;;"
                                     " MeshNormals { 1; 0;1;0;; 2; 3;0,0,0;, 3;0,0,0;; } }"},
        {"normal index", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;;"
                                " MeshNormals { 1; 0;1;0;; 1; 3;0,1,0;; } }"},
        {"normal corners", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;;"
                                  " MeshNormals { 1; 0;1;0;; 1; 4;0,0,0,0;; } }"},
        {"uv count", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;; MeshTextureCoords { 2; 0;0;, 1;1;; } }"},
        {"material index", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;;"
                                  " MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
        {"missing material", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;; MeshMaterialList { 2; 1; 0;; } }"},
        {"too many face materials", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;;"
                                           " MeshMaterialList { 1; 2; 0,0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
        {"unknown material reference", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;;"
                                              " MeshMaterialList { 1; 1; 0;; { Nowhere } } }"},
        {"unterminated string", head + "Material m { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"abc } }" + tri},
        {"bad number", head + "Mesh t { 3; 0;0;0;, 1;0x;0;, 0;0;1;; 1; 3;0,2,1;; }"},
        {"huge number", head + "Mesh t { 3; 0;0;0;, 1e300;0;0;, 0;0;1;; 1; 3;0,2,1;; }"},
        {"unclosed", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;;"},
        {"deep nesting", head + std::string(100000, '{')},
        {"deep frames", head + [] {
             // Opens 200 frames inside one another, closes none and holds no mesh, so failure is
             // the right result whichever check trips first.
             std::string s;
             for (int i = 0; i < 200; ++i) s += "Frame f {";
             return s;
         }()},
        {"no faces", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 0;; }"},
        {"nan position", head + "Mesh t { 3; 0;0;0;, nan;0;0;, 0;0;1;; 1; 3;0,2,1;; }"},
        {"infinite normal", head + "Mesh t { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;;"
                                   " MeshNormals { 1; inf;1;0;; 1; 3;0,0,0;; } }"},
        // Finite as read, infinite once the frame's scale is applied.
        {"frame carries a position past the float range",
         head + "Frame f { FrameTransformMatrix { 1e30,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } "
                "Mesh t { 3; 0;0;0;, 1e30;0;0;, 0;0;1;; 1; 3;0,2,1;; } }"},
        {"stray close", head + "}" + tri},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(FAILED(Load(c.text)));
        // Load() nulled the pointers beforehand, so a non-null value here was written by the
        // failing call. The live count also catches buffers created before the damage was found
        // and then lost.
        EXPECT_EQ(mesh_, nullptr);
        EXPECT_EQ(adjacency_, nullptr);
        EXPECT_EQ(materials_, nullptr);
        EXPECT_EQ(device_.LiveBuffers(), 0);
    }
    // Every cut of the box file fails cleanly.
    std::string box = kBox;
    // Stops short of the cut that removes just the final newline, since that text is still a
    // complete file. The longest cut possible still loses the closing brace. The first, n = 0, is
    // empty input.
    for (size_t n = 0; n + 1 < box.size(); n += 7) {
        Free();
        EXPECT_TRUE(FAILED(Load(box.substr(0, n)))) << n;
        EXPECT_EQ(mesh_, nullptr);
    }
}

TEST_F(D3dx8Mesh, LoadsFromAFile) {
    std::string path = testing::TempDir() + "d3dx8_box.x";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The - 1 leaves out the string's terminating null, so the file holds the text alone.
    std::fwrite(kBox, 1, sizeof kBox - 1, f);
    std::fclose(f);
    // Goes round Load(), which would have released the earlier outputs, so this test calls Free()
    // itself between loads.
    ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), D3DXMESH_SYSTEMMEM, &device_, &adjacency_, &materials_, &materialCount_,
                                &mesh_),
              D3D_OK);
    EXPECT_EQ(mesh_->GetNumFaces(), 12u);
    Free();
    // Without the optional outputs.
    ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), D3DXMESH_SYSTEMMEM, &device_, nullptr, nullptr, nullptr, &mesh_), D3D_OK);
    Free();
    std::remove(path.c_str());
    // With the file removed, the same call must fail and leave the mesh pointer null.
    EXPECT_TRUE(FAILED(D3DXLoadMeshFromX(path.c_str(), D3DXMESH_SYSTEMMEM, &device_, &adjacency_, &materials_,
                                         &materialCount_, &mesh_)));
    EXPECT_EQ(mesh_, nullptr);
}

}  // namespace
