// What the user sees after asking to quit: a translucent dark panel in the
// middle of the screen with four lines of text from "pr.dds".
#pragma once

#include "media/glyph_text.h"
#include "media/screen_vertex.h"
#include "media/sprite.h"
#include "media/texture_manager.h"

class CVertexBufferManager;

class CExitOverlay {
public:
    CExitOverlay();

    // Sets the manager's folder to the data folder + "periphery\" and takes
    // "pr.dds"; always 1. The size and the vertex-buffer manager are not used.
    int Load(IDirect3DDevice8* device, float screenWidth, float screenHeight, const char* dataFolder,
             CVertexBufferManager* vertexBuffers, CTextureManager* textures);
    // Lays out the text strips and the panel for the back-buffer size.
    void Build(IDirect3DDevice8* device, float screenWidth, float screenHeight);
    // Build again with the new size, once built.
    void Rebuild(float screenWidth, float screenHeight);
    // Nothing when never loaded (screensaver mode).
    void Draw(IDirect3DDevice8* device);

    ScreenVertex quads[6][4];  // the strips, then the panel
    TextureHandle texture;     // null until Load
    int stripCount;
    int built;
};

// A two-button question box on "sh00.dds"; the application keeps one, but it
// is never built, drawn or asked.
class CConfirmBox {
public:
    CConfirmBox() : line(64) {}

    CSprite backdrop;
    CSprite buttons[2];
    CGlyphText line;
};
