/*
 * Draws a mix of two key meshes with a vertex shader. A frame runs BeginDraw, then SetConstants
 * and DrawSubset for each object, then EndDraw. BeginDraw keeps the view and projection in the
 * object, and SetConstants combines them with each world matrix.
 */
#include "media/morph_mesh.h"

#include "media/mesh_vertex.h"

const D3DXVECTOR4 g_morphZero(0.0f, 0.0f, 0.0f, 0.0f);
const D3DXVECTOR4 g_morphOne(1.0f, 1.0f, 1.0f, 1.0f);

const char g_morphShaderName[] = "morph_vsh";

const char g_morphShaderText[] =
    "vs.1.0\n"
    "mul r0, v0, c2.x\n"
    "mad r3, v1, c2.y, r0\n"
    "dp4 oPos.x, r3, c4\n"
    "dp4 oPos.y, r3, c5\n"
    "dp4 oPos.z, r3, c6\n"
    "dp4 oPos.w, r3, c7\n"
    "mov oD0, c1.x\n"
    "mov oT0.xy, v4";

static_assert(sizeof(g_morphShaderText) == MORPH_SHADER_TEXT_LENGTH, "the morph text is 149 characters");

const DWORD g_morphShaderDeclaration[9] = {
    0x20000000,  // stream 0: key A
    0x40020000,  // v0 position, float3
    0x40020002,  // v2 normal, float3
    0x40010004,  // v4 texture coordinates, float2
    0x20000001,  // stream 1: key B
    0x40020001,  // v1 position
    0x40020003,  // v3 normal
    0x40010005,  // v5 texture coordinates
    0xFFFFFFFF,  // end
};

CMorphMesh::CMorphMesh()
    : m_keyA(nullptr), m_keyB(nullptr), m_shader(nullptr), m_device(nullptr), m_rate(0.0f), m_direction(0) {
    D3DXMatrixIdentity(&m_view);
    D3DXMatrixIdentity(&m_projection);
}

int CMorphMesh::Init(IDirect3DDevice8* device, CMshMesh* keyA, CMshMesh* keyB, DWORD* shader) {
    m_device = device;
    m_keyA = keyA;
    m_keyB = keyB;
    m_shader = shader;
    m_rate = 0.0f;
    m_direction = 0;
    return 1;
}

void CMorphMesh::BeginDraw(IDirect3DDevice8* device) {
    if (!device) return;
    // With no shader the one set before stays.
    if (m_shader && *m_shader) device->SetVertexShader(*m_shader);
    // The stride is fixed rather than taken from the meshes, so both keys need vertices in the
    // MeshVertex layout.
    device->SetStreamSource(0, m_keyA ? m_keyA->GetVertexBuffer() : nullptr, MESHVERTEX_STRIDE);
    device->SetStreamSource(1, m_keyB ? m_keyB->GetVertexBuffer() : nullptr, MESHVERTEX_STRIDE);
    device->SetVertexShaderConstant(0, &g_morphZero, 1);
    device->SetVertexShaderConstant(1, &g_morphOne, 1);
    // Read once here; a transform changed on the device later has no effect on SetConstants until
    // the next BeginDraw.
    device->GetTransform(D3DTS_VIEW, &m_view);
    device->GetTransform(D3DTS_PROJECTION, &m_projection);
}

void CMorphMesh::SetConstants(IDirect3DDevice8* device, const D3DXMATRIX* world, float t) {
    if (!device || !world) return;
    D3DXMATRIX worldView, worldViewProjection, transposed;
    D3DXMatrixMultiply(&worldView, world, &m_view);
    D3DXMatrixMultiply(&worldViewProjection, &worldView, &m_projection);
    // D3DX matrices act on row vectors. Transposed, each register holds one column, and one dp4
    // yields one output component.
    D3DXMatrixTranspose(&transposed, &worldViewProjection);
    device->SetVertexShaderConstant(4, &transposed, 4);
    D3DXMatrixTranspose(&transposed, &worldView);
    device->SetVertexShaderConstant(8, &transposed, 4);
    // t = 0 shows key A and t = 1 key B; t = 0.25 mixes 0.75 of A with 0.25 of B.
    D3DXVECTOR4 weights(1.0f - t, t, 0.0f, 0.0f);
    device->SetVertexShaderConstant(2, &weights, 1);
}

void CMorphMesh::DrawSubset(IDirect3DDevice8* device, DWORD i) {
    // Only key A's indices are used, so vertex k of key B has to be the counterpart of vertex k of
    // key A.
    if (m_keyA) m_keyA->DrawSubset(device, i);
}

void CMorphMesh::EndDraw(IDirect3DDevice8* device) {
    if (device) device->SetStreamSource(1, nullptr, 0);
}

void CMorphMesh::SetRate(float r) {
    // The sign is split off: -0.5 is stored as rate 0.5 with direction 1, while 0 and above give
    // direction 0.
    m_rate = r < 0.0f ? -r : r;
    m_direction = r < 0.0f ? 1 : 0;
}
