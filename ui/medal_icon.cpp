/*
 * Loads six frame textures and steps through them when the coin value changes, on top of the
 * fading sprite it derives from. Update both advances the frame index and runs the fade; Draw then
 * binds the picture at that index. Until Load fills them, the handles lead to a null pointer, so
 * they can be dereferenced from construction on.
 */
#include "ui/medal_icon.h"

#include <cstdio>

CMedalIcon::CMedalIcon() : emptyHolder(nullptr), startTime(0), frame(0), lastValue(0), active(0) {
    ResetTextures();
}

CMedalIcon::~CMedalIcon() { ResetTextures(); }

void CMedalIcon::ResetTextures() {
    // The textures belong to the texture manager.
    for (TextureHandle& h : frameTextures) h = &emptyHolder;
}

int CMedalIcon::Load(IDirect3DDevice8* device, float screenWidth, float screenHeight, const char* dataFolder,
                     CTextureManager* textures, int initialValue) {
    if (!textures || !dataFolder) return 0;
    char folder[260];
    const int n = std::snprintf(folder, sizeof(folder), "%s%s", dataFolder, "periphery\\");
    if (n < 0 || n >= (int)sizeof(folder)) return 0;
    textures->SetFolder(folder);
    for (int i = 0; i < kFrameCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "mdl%d.dds", i);
        frameTextures[i] = textures->GetTexture(device, name, 1);
        if (!*frameTextures[i]) return 0;
    }
    // Each frame picture is covered whole.
    SetNextSpriteTextureSize(64.0f, 64.0f);
    const SpriteLayoutRecord layout = {0.0f, 0.0f, 64.0f, 64.0f, 536.0f, 30.0f, 0.0f, 0.0f, 0.0f};
    CFadeSprite::Init(screenWidth, screenHeight, layout, 0xffffffff, 0.0f, 0);
    Stretch(0.4f, 0.4f);
    MoveTo(536.0f * screenWidth / 640.0f, 30.0f * screenHeight / 480.0f, 0.0f);
    active = 0;
    frame = 0;
    // Update compares against this, so the coins already held at load start no spin.
    lastValue = initialValue;
    return 1;
}

void CMedalIcon::Update(DWORD now, int coins) {
    if (coins != lastValue) {
        // A change during a spin restarts only the timer; the frame index goes on from where it
        // is.
        lastValue = coins;
        active = 1;
        startTime = now;
    }
    if (active) {
        // 130 ms since the last step gives 2 steps; the 10 ms left over are dropped when startTime
        // is set to now.
        const DWORD steps = (now - startTime) / kFrameMs;
        if (steps > 0) {
            // A long frame skips pictures; past the last one the spin ends.
            if (steps > (DWORD)kFrameCount || frame + (int)steps >= kFrameCount) {
                frame = 0;
                active = 0;
            } else {
                frame += (int)steps;
            }
            startTime = now;
        }
    }
    CFadeSprite::Update(now);
}

void CMedalIcon::Draw(IDirect3DDevice8* device) {
    device->SetTexture(0, *frameTextures[frame]);
    CSprite::Draw(device);
}
