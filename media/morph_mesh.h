// Blends two key shapes of one model on the device: key A's vertices feed
// stream 0 and key B's stream 1 of the "morph_vsh" vertex shader, which mixes
// the positions with a weight t per draw.
#pragma once

#include "media/msh_mesh.h"
#include "platform/d3dx8.h"

// Constant registers c0 and c1 of the morph shader.
extern const D3DXVECTOR4 g_morphZero;  // (0, 0, 0, 0)
extern const D3DXVECTOR4 g_morphOne;   // (1, 1, 1, 1)

// The morph shader's name, its assembly text (passed with the length
// MORPH_SHADER_TEXT_LENGTH, which counts the terminating zero) and its stream
// declaration (both streams in the MeshVertex layout; 36 bytes).
extern const char g_morphShaderName[];
extern const char g_morphShaderText[];
constexpr DWORD MORPH_SHADER_TEXT_LENGTH = 150;
extern const DWORD g_morphShaderDeclaration[9];
constexpr DWORD MORPH_SHADER_DECLARATION_SIZE = 36;

class CMorphMesh {
public:
    CMorphMesh();
    ~CMorphMesh() {}

    // Stores the two key meshes (owned by a mesh cache) and the handle slot of
    // the shader (from CVertexShaderManager). Always 1.
    int Init(IDirect3DDevice8* device, CMshMesh* keyA, CMshMesh* keyB, DWORD* shader);

    // Shader, both streams and c0, c1; reads the device's view and projection.
    void BeginDraw(IDirect3DDevice8* device);
    // c4..c7 = transpose(world x view x projection), c8..c11 = transpose(world x
    // view), c2 = (1 - t, t, 0, 0).
    void SetConstants(IDirect3DDevice8* device, const D3DXMATRIX* world, float t);
    // Key A's DrawSubset; the caller first runs key A's PrepareSubset(i).
    void DrawSubset(IDirect3DDevice8* device, DWORD i);
    // Unbinds stream 1.
    void EndDraw(IDirect3DDevice8* device);
    void SetRate(float r);

    CMshMesh* GetKeyA() const { return m_keyA; }
    CMshMesh* GetKeyB() const { return m_keyB; }

private:
    CMshMesh* m_keyA;
    CMshMesh* m_keyB;
    DWORD* m_shader;
    D3DXMATRIX m_view;
    D3DXMATRIX m_projection;
    IDirect3DDevice8* m_device;
    float m_rate;
    int m_direction;
};
