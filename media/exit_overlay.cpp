/*
 * Shows a dark panel with four text strips, drawn straight from a vertex array in the object. Load
 * fetches the texture, Build scales a 640 x 480 layout to the back buffer, and Draw needs both to
 * have run. Rebuild repeats the layout for a new size.
 */
#include "media/exit_overlay.h"

#include <cstring>
#include <string>

CExitOverlay::CExitOverlay() : texture(nullptr), stripCount(4), built(0) {
    std::memset(quads, 0, sizeof(quads));
}

int CExitOverlay::Load(IDirect3DDevice8* device, float, float, const char* dataFolder,
                       CVertexBufferManager*, CTextureManager* textures) {
    std::string folder = std::string(dataFolder ? dataFolder : "") + "periphery\\";
    textures->SetFolder(folder.c_str());
    texture = textures->GetTexture(device, "pr.dds", 1);
    // Makes Rebuild do nothing until Build has run again after this load.
    built = 0;
    return 1;
}

namespace {

void SetQuad(ScreenVertex* quad, float left, float top, float right, float bottom, DWORD color,
             float uL, float vT, float uR, float vB) {
    // Corners run top left, top right, bottom left, bottom right, the order in which a
    // two-triangle strip covers the rectangle.
    const float xs[4] = {left, right, left, right};
    const float ys[4] = {top, top, bottom, bottom};
    const float us[4] = {uL, uR, uL, uR};
    const float vs[4] = {vT, vT, vB, vB};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = xs[i];
        quad[i].y = ys[i];
        quad[i].z = 0.0f;
        quad[i].rhw = 1.0f;
        quad[i].diffuse = color;
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
}

}  // namespace

void CExitOverlay::Build(IDirect3DDevice8*, float screenWidth, float screenHeight) {
    const float sx = screenWidth / 640.0f;
    const float sy = screenHeight / 480.0f;
    stripCount = 4;
    // Centres four 25-unit lines: (480 - 100) / 2 = 190, so the text spans 190 to 290, inside the
    // panel's 150 to 330.
    float top = (480.0f - 4.0f * 25.0f) * 0.5f;
    for (int k = 0; k < stripCount; ++k) {
        // Strip k samples row k + 1 of the texture: k = 0 reads v from 25/128 to 50/128, k = 3
        // from 100/128 to 125/128.
        const float r = (float)(k + 1);
        SetQuad(quads[k], 141.0f * sx, top * sy, (141.0f + 358.0f) * sx, (top + 25.0f) * sy, 0xFFFFFFFFu,
                0.0f, 25.0f * r / 128.0f, 358.0f / 511.0f, 25.0f * (r + 1.0f) / 128.0f);
        top += 25.0f;
    }
    SetQuad(quads[stripCount], 120.0f * sx, 150.0f * sy, 520.0f * sx, 330.0f * sy, 0x7F000000u, 0.0f,
            0.0f, 0.0f, 0.0f);
    built = 1;
}

void CExitOverlay::Rebuild(float screenWidth, float screenHeight) {
    if (built == 1) Build(nullptr, screenWidth, screenHeight);
}

void CExitOverlay::Draw(IDirect3DDevice8* device) {
    if (!texture) return;
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    // The panel goes first and untextured, so its plain vertex colour shows and the text lands on
    // top.
    device->SetTexture(0, nullptr);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quads[stripCount], sizeof(ScreenVertex));
    device->SetTexture(0, *texture);
    for (int k = 0; k < stripCount; ++k)
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quads[k], sizeof(ScreenVertex));
}
