// The start menu after the title: a white band opens across the middle of the
// screen over the tank, two text buttons fade in on it, the hovered one pulses
// in its own colour, and a click lets the band grow over the whole screen
// before the chosen scene (the tank view or the settings) follows.
#pragma once

#include "app/scene.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "ui/flip_card.h"

enum StartMenuState {
    StartMenuOpening = 0,
    StartMenuFadeIn = 1,
    StartMenuInteractive = 2,
    StartMenuFadeOut = 3,
    StartMenuExpanding = 4,
    StartMenuDone = 5,
};

// Normal and hover colour of button 0, then of button 1.
extern const DWORD g_startMenuButtonColors[4];

class CStartMenuScene : public CScene {
public:
    enum { kButtonCount = 2, kNoButton = 3 };

    CStartMenuScene();
    ~CStartMenuScene() override;

    int Init(SceneContext* context) override;
    void Release() override;
    void Update() override;
    void Render(IDirect3DDevice8* device) override;
    void OnLButtonDown(float x, float y, DWORD keys) override;
    void OnMouseMove(float x, float y, DWORD keys) override;

    // Takes effect at the next Update.
    void SetState(int newState);

    TextureHandle sheetTexture;
    int state;           // StartMenuState
    int requestedState;  // the state the next Update takes
    int hovered;         // 0 or 1, kNoButton before the first hover
    CFlipCard band;
    CFadeSprite buttons[kButtonCount];
};
