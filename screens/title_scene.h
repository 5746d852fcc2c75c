// The first screen after start-up: over black a logo fades in and out, then a
// full-screen picture fades in rippling like water and waits for a left click,
// after which the screen darkens towards the start menu. Right clicks drop
// ripples at the pointer all the while.
#pragma once

#include "app/scene.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "ui/water_ripple_grid.h"

enum TitleState {
    TitleStart = 0,
    TitleLogoIn = 1,
    TitleLogoShown = 2,
    TitleLogoOut = 3,
    TitlePictureIn = 4,
    TitlePause = 5,
    TitleIdle = 6,
    TitleClicked = 7,
    TitleOut = 8,
};

class CTitleScene : public CScene {
public:
    CTitleScene();
    ~CTitleScene() override;

    int Init(SceneContext* context) override;
    void Release() override;
    void Update() override;
    void Render(IDirect3DDevice8* device) override;
    void OnLButtonUp(float x, float y, DWORD keys) override;
    void OnLButtonDown(float x, float y, DWORD keys) override;
    void OnRButtonDown(float x, float y, DWORD keys) override;
    void OnMouseMove(float x, float y, DWORD keys) override;

    int state;  // TitleState
    CSprite logo;
    CWaterRippleGrid ripple;
    TextureHandle sheetTexture;
    TextureHandle logoTexture;
    TextureHandle pictureTexture;
    DWORD stateStart;  // start of the current state or idle cycle
    DWORD lastDrop;    // time of the last periodic corner drops

private:
    IDirect3DDevice8* Device() const;
    void CornerDrops(float amount);
    void Advance(int next, DWORD now);
};
