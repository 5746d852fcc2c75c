/*
 * Draws fixed-width text from a glyph atlas as quads in screen coordinates. LoadGlyphFont fills
 * the atlas handle and a code table shared by every CGlyphText; a code's place in the table is
 * also its cell in the atlas. Build looks each character up and writes six vertices for it, Draw
 * submits them, and Rescale stretches them to a new screen size without a rebuild. The font has to
 * be loaded before Build, since with an empty table every character maps to cell 0.
 */
#include "media/glyph_text.h"

#include <cstdio>
#include <new>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32.h"

// Starts at the shared empty texture, so it can be dereferenced before any font is loaded.
TextureHandle g_glyphAtlas = &g_emptyTexture;
WORD* g_glyphCodes = nullptr;
DWORD g_glyphCodeCount = 0;

namespace {

// 21 cells of 24 texels take 504 of the atlas's 512; a 22nd would not fit.
constexpr int kCellColumns = 21;

// Linear search in which the first match wins. With 100 codes an unknown character gets index 100,
// which is column 16 of row 4.
DWORD GlyphIndex(WCHAR c) {
    for (DWORD k = 0; k < g_glyphCodeCount; ++k)
        if (g_glyphCodes[k] == (WORD)c) return k;
    return g_glyphCodeCount;  // the cell after the last glyph
}

}  // namespace

// The result mainly reports whether the atlas texture is there: a missing code file leaves the
// table empty but does not change it. A file that cannot be read to its measured length returns 0.
// `textures` must not be null, and its folder stays set to the font folder afterwards.
int LoadGlyphFont(IDirect3DDevice8* device, CTextureManager* textures, const char* dataFolder) {
    ReleaseGlyphFont();
    std::string folder = std::string(dataFolder ? dataFolder : "") + "periphery\\";
    textures->SetFolder(folder.c_str());
    g_glyphAtlas = textures->GetTexture(device, "fonts.dds", 1);
    int ok = *g_glyphAtlas != nullptr;

    char path[260];
    int n = std::snprintf(path, sizeof(path), "%s%s%s", dataFolder ? dataFolder : "", "periphery\\",
                          "fid.dat");
    if (n < 0 || (size_t)n >= sizeof(path)) return ok;  // cannot be opened
    FILE* file = PlatformFopen(path, "rb");
    if (!file) return ok;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return ok;
    }
    // A length of 10 is cut to 8, which is two entries.
    const uint64_t wanted = (uint64_t)length / 4 * 4;  // whole entries only
    // Read before allocating the table: what ftell claims is not trusted (a
    // folder of that name claims to be huge and yields nothing).
    std::vector<BYTE> bytes;
    BYTE chunk[4096];
    while (bytes.size() < wanted) {
        size_t ask = (size_t)std::min<uint64_t>(sizeof(chunk), wanted - bytes.size());
        size_t got = std::fread(chunk, 1, ask, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < ask) break;
    }
    std::fclose(file);
    if (bytes.size() < wanted || wanted / 4 > 0xFFFFFFFFull) return 0;  // cannot be read whole
    const DWORD count = (DWORD)(wanted / 4);
    WORD* codes = new (std::nothrow) WORD[count ? count : 1];
    if (!codes) return ok;
    // Each 4-byte entry holds the code in its first two bytes (little-endian).
    for (DWORD k = 0; k < count; ++k) codes[k] = (WORD)(bytes[4 * k] | (bytes[4 * k + 1] << 8));
    // The old table was freed at the top, so nothing leaks here, and each earlier return leaves
    // the table empty.
    g_glyphCodes = codes;
    g_glyphCodeCount = count;
    return ok;
}

// The atlas handle is left as it is; only the code table is freed.
void ReleaseGlyphFont() {
    delete[] g_glyphCodes;
    g_glyphCodes = nullptr;
    g_glyphCodeCount = 0;
}

void SetGlyphRenderState(IDirect3DDevice8* device) {
    device->SetTexture(0, *g_glyphAtlas);
    device->SetVertexShader(SCREEN_VERTEX_FVF);
}

// `room` counts glyphs, six vertices each. If the allocation fails, m_room stays 0 and Build stops
// before it writes a vertex.
CGlyphText::CGlyphText(int room)
    : screenWidth(640.0f), screenHeight(480.0f), glyphCount(0), vertices(nullptr), m_room(0) {
    if (room > 0) {
        vertices = new (std::nothrow) ScreenVertex[(size_t)room * 6]();
        if (vertices) m_room = room;
    }
}

CGlyphText::~CGlyphText() { delete[] vertices; }

int CGlyphText::StringLength(const WCHAR* text) {
    int n = 0;
    while (text[n]) ++n;
    return n;
}

// Positions are given on a 640 x 480 layout and stretched to the real screen; `scale` changes the
// glyph size but not the start points. At 1280 x 960 with scale 1 a cell is 48 x 46 pixels, and x
// = 100 starts at 200.
void CGlyphText::Build(float width, float height, const D3DXVECTOR2* positions,
                       const WCHAR* const* strings, int count, DWORD color, float scale) {
    glyphCount = 0;
    screenWidth = width;
    screenHeight = height;
    const float cw = width * 24.0f / 640.0f * scale;
    const float ch = scale * (height * 23.0f / 480.0f);
    for (int j = 0; j < count; ++j) {
        const WCHAR* text = strings[j];
        if (!text) continue;
        int length = StringLength(text);
        if (length <= 0) continue;
        float penX = positions[j].x * width / 640.0f;
        float lineY = positions[j].y * height / 480.0f;
        for (int i = 0; i < length; ++i) {
            // Glyphs already written stay drawable; the rest of this string and all later ones are
            // dropped.
            if (glyphCount >= m_room) return;  // the room is full
            DWORD g = GlyphIndex(text[i]);
            // Index 25 is column 4 of row 1, so u runs from 96/512 to 120/512 and v from 23/512 to
            // 46/512.
            float column = (float)(g % kCellColumns);
            float row = (float)(g / kCellColumns);
            float uL = column * 24.0f / 512.0f;
            float uR = (column + 1.0f) * 24.0f / 512.0f;
            float vT = row * 23.0f / 512.0f;
            float vB = (row + 1.0f) * 23.0f / 512.0f;
            float left = penX + 0.5f;
            float right = left + cw;
            float top = lineY + 0.5f;
            float bottom = top + ch;
            // Two triangles, top-left, top-right, bottom-right and top-left, bottom-right,
            // bottom-left. Both run clockwise on screen, so Direct3D's default culling keeps them.
            const float xs[6] = {left, right, right, left, right, left};
            const float ys[6] = {top, top, bottom, top, bottom, bottom};
            const float us[6] = {uL, uR, uR, uL, uR, uL};
            const float vs[6] = {vT, vT, vB, vT, vB, vB};
            ScreenVertex* v = vertices + (size_t)glyphCount * 6;
            for (int k = 0; k < 6; ++k) {
                v[k].x = xs[k];
                v[k].y = ys[k];
                v[k].z = 0.0f;
                v[k].rhw = 1.0f;
                v[k].diffuse = color;
                v[k].u = us[k];
                v[k].v = vs[k];
            }
            // Every character advances by one full cell, and there is no wrapping or line break
            // handling.
            penX += cw;
            ++glyphCount;
        }
    }
}

// The texture and vertex format are set even when there is no glyph to draw.
void CGlyphText::Draw(IDirect3DDevice8* device) {
    SetGlyphRenderState(device);
    if (glyphCount <= 0) return;
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, (UINT)(2 * glyphCount), vertices, sizeof(ScreenVertex));
}

// Scales by new size over stored size, then stores the new one, so calls can follow each other:
// 640 to 1280 doubles every x. Sizes must not be zero, because the next call divides by them.
void CGlyphText::Rescale(float width, float height) {
    const float fx = width / screenWidth;
    const float fy = height / screenHeight;
    for (int i = 0; i < glyphCount * 6; ++i) {
        vertices[i].x *= fx;
        vertices[i].y *= fy;
    }
    screenWidth = width;
    screenHeight = height;
}
