// The coin medal beside the HUD's coin count: spins once through six frame
// pictures, 60 ms a frame, whenever the coin value changes, and fades with
// the rest of the HUD.
#pragma once

#include "media/sprite.h"
#include "media/texture_manager.h"

class CMedalIcon : public CFadeSprite {
public:
    CMedalIcon();
    ~CMedalIcon();
    CMedalIcon(const CMedalIcon&) = delete;
    CMedalIcon& operator=(const CMedalIcon&) = delete;

    // Gets "mdl0.dds" ... "mdl5.dds" from dataFolder + "periphery\" (the
    // manager's folder is set to it) and lays out the medal at (536, 30),
    // invisible (phase 0). 0 when a frame picture cannot be had.
    int Load(IDirect3DDevice8* device, float screenWidth, float screenHeight, const char* dataFolder,
             CTextureManager* textures, int initialValue);
    // The frame handles point to the empty holder again.
    void ResetTextures();
    // Starts a spin when the coins differ from the last value seen, steps
    // it, then runs the fade.
    void Update(DWORD now, int coins);
    using CFadeSprite::Update;
    // Binds the current frame's texture to stage 0 and draws the quad.
    void Draw(IDirect3DDevice8* device);

    int GetFrame() const { return frame; }
    int IsSpinning() const { return active; }

    static constexpr int kFrameCount = 6;
    static constexpr DWORD kFrameMs = 60;

    IDirect3DTexture8* emptyHolder;  // never holds a texture
    TextureHandle frameTextures[kFrameCount];
    DWORD startTime;  // last frame step, or the change that started the spin
    int frame;        // 0 ... 5
    int lastValue;
    int active;
};
