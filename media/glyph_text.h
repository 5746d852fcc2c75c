// Running Japanese text drawn from a glyph atlas: "fonts.dds" holds the glyphs
// in cells of 24 x 23 texels, 21 to a row, and "fid.dat" lists the UTF-16 code
// of each cell. Every character advances the pen by one cell; each string is
// one line placed by its caller.
#pragma once

#include "media/screen_vertex.h"
#include "media/texture_manager.h"
#include "platform/d3dx8.h"

class CTextureManager;

// The font, loaded once at start-up.
extern TextureHandle g_glyphAtlas;  // "fonts.dds"; the shared empty slot until loaded
extern WORD* g_glyphCodes;          // code of glyph k; null until loaded
extern DWORD g_glyphCodeCount;

// Characters the shared text object of the application can hold.
constexpr int GLYPH_TEXT_DEFAULT_ROOM = 256;

// 1 when the atlas loaded and fid.dat was read (a missing fid.dat is no
// failure: every character then shows glyph 0).
int LoadGlyphFont(IDirect3DDevice8* device, CTextureManager* textures, const char* dataFolder);
void ReleaseGlyphFont();
// Stage 0 texture = the atlas; vertex format 0x144.
void SetGlyphRenderState(IDirect3DDevice8* device);

class CGlyphText {
public:
    // Room for `room` characters (six vertices each).
    explicit CGlyphText(int room = GLYPH_TEXT_DEFAULT_ROOM);
    ~CGlyphText();
    CGlyphText(const CGlyphText&) = delete;
    CGlyphText& operator=(const CGlyphText&) = delete;

    // Replaces the vertices with the strings, one line each at its 640x480
    // position; stops when the room is full.
    void Build(float screenWidth, float screenHeight, const D3DXVECTOR2* positions,
               const WCHAR* const* strings, int count, DWORD color, float scale);
    void Draw(IDirect3DDevice8* device);
    void Rescale(float screenWidth, float screenHeight);
    static int StringLength(const WCHAR* text);

    int GetRoom() const { return m_room; }
    int GetGlyphCount() const { return glyphCount; }
    const ScreenVertex* GetVertices() const { return vertices; }

    float screenWidth;
    float screenHeight;
    int glyphCount;
    ScreenVertex* vertices;  // 6 x room

private:
    int m_room;
};
