/*
 * Runs the start menu as a small state machine. SetState performs the entry action of a state at
 * once but only notes the state itself in requestedState; Update copies that into state at the
 * start of the next frame and then asks the band or a button whether the next step is due. Render
 * and OnMouseMove read state, so drawing and hovering change together with Update. The hover kept
 * by OnMouseMove decides which scene a click leads to, and m_finished is set once the band has
 * grown.
 */
#include "screens/start_menu_scene.h"

#include "device/frame_clock.h"
#include "device/render_device.h"
#include "media/sound_set.h"
#include "ui/sheet_layout.h"

const DWORD g_startMenuButtonColors[4] = {0xff787878, 0xff82003c, 0xff787878, 0xff50005a};

namespace {

struct StartButtonLayout {
    sheet_layout::SheetRect texels;
    float x, y;
    int nextScene;
};

const StartButtonLayout kButtons[CStartMenuScene::kButtonCount] = {
    {sheet_layout::kStartButtonNew, 244.0f, 196.0f, SceneTankView},
    {sheet_layout::kStartButtonSettings, 274.0f, 264.0f, SceneSettings},
};

// The colour table holds pairs, normal then hover: button 1 reads entry 2 here and entry 3 in
// HoverColor.
DWORD NormalColor(int button) { return g_startMenuButtonColors[button * 2]; }
DWORD HoverColor(int button) { return g_startMenuButtonColors[button * 2 + 1]; }

}  // namespace

// The handle points at g_emptyTexture, so Render can dereference it even before Init has fetched
// the sheet.
CStartMenuScene::CStartMenuScene()
    : sheetTexture(&g_emptyTexture), state(StartMenuOpening), requestedState(StartMenuOpening), hovered(kNoButton) {}

CStartMenuScene::~CStartMenuScene() { Release(); }

int CStartMenuScene::Init(SceneContext* context) {
    if (!CScene::Init(context)) return 0;
    m_interfaceTextures->SetFolder(context->dataFolder);
    m_tankTextures->SetFolder(context->dataFolder);
    IDirect3DDevice8* device = m_device ? m_device->GetDevice() : nullptr;
    // A missing sheet only leaves the buttons without their picture.
    sheetTexture = m_interfaceTextures->GetTexture(device, "sh00.dds", 1);

    for (int i = 0; i < kButtonCount; ++i) {
        const StartButtonLayout& b = kButtons[i];
        SpriteLayoutRecord layout = {(float)b.texels.x, (float)b.texels.y, (float)b.texels.w, (float)b.texels.h,
                                     b.x, b.y, 0.0f, 0.0f, 0.0f};
        buttons[i].Init(m_screenWidth, m_screenHeight, layout, NormalColor(i), 0.0f, 0);
    }

    DWORD now = GetFrameTime();
    band.Init(m_screenWidth, m_screenHeight, now);
    requestedState = StartMenuOpening;
    state = StartMenuOpening;
    hovered = kNoButton;
    band.Start(now, FlipCardOpening, 0);

    float x, y;
    if (GetCursorClientPos(&x, &y)) OnMouseMove(x, y, 0);
    return 1;
}

void CStartMenuScene::Release() {}

// A request made here overwrites an earlier one that Update has not taken yet. States without an
// entry action, such as StartMenuInteractive, fall to default and are still noted below.
void CStartMenuScene::SetState(int newState) {
    DWORD now = GetFrameTime();
    switch (newState) {
        case StartMenuFadeIn:
            for (CFadeSprite& button : buttons) button.FadeIn(now);
            break;
        case StartMenuFadeOut:
            for (CFadeSprite& button : buttons) button.FadeOut(now, 0);
            break;
        case StartMenuExpanding:
            band.Start(now, FlipCardExpanding, 0);
            break;
        case StartMenuDone:
            m_finished = 1;
            break;
        default:
            break;
    }
    requestedState = newState;
}

void CStartMenuScene::Update() {
    DWORD now = GetFrameTime();
    // Taken before the switch, so a state requested further down waits for the next frame. When
    // the band finishes opening in frame n, the buttons are told to fade in during n but are first
    // drawn in n + 1.
    state = requestedState;
    for (CFadeSprite& button : buttons) button.Update(now);
    band.Update(now);

    switch (state) {
        case StartMenuOpening:
            if (band.IsFinished()) SetState(StartMenuFadeIn);
            break;
        case StartMenuFadeIn:
            // Input starts with the frame after the buttons began to fade in.
            if (buttons[0].IsFading()) SetState(StartMenuInteractive);
            break;
        case StartMenuFadeOut:
            if (buttons[1].IsFading()) SetState(StartMenuExpanding);
            break;
        case StartMenuExpanding:
            if (band.IsFinished()) SetState(StartMenuDone);
            break;
        default:
            break;
    }
}

void CStartMenuScene::Render(IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    device->SetTexture(0, nullptr);
    band.Draw(device);
    device->SetTexture(0, *sheetTexture);
    // Relies on the order of the enum: values 1 to 3 draw the buttons, while the opening and
    // expanding band stands alone.
    if (state >= StartMenuFadeIn && state <= StartMenuFadeOut) {
        for (CFadeSprite& button : buttons) button.Draw(device);
    }
}

void CStartMenuScene::OnMouseMove(float x, float y, DWORD) {
    if (state != StartMenuInteractive) return;
    for (int i = 0; i < kButtonCount; ++i) {
        if (!buttons[i].HitTest(x, y)) continue;
        // Leaving here keeps the pulse running; going on would restart it with every mouse move
        // over the same button.
        if (i == hovered) return;
        // kNoButton is 3 and lies outside the array, so the very first hover has no earlier button
        // to set back.
        if (hovered != kNoButton) {
            buttons[hovered].ReturnToFull();
            buttons[hovered].SetColorKeepFade(NormalColor(hovered));
        }
        buttons[i].StartPulse(GetFrameTime());
        buttons[i].SetColorKeepFade(HoverColor(i));
        hovered = i;
        return;
    }
    // Moving off both buttons keeps the hover.
}

// The click position is ignored: the last hovered button counts, even with the pointer now beside
// it. Before the first hover nothing happens.
void CStartMenuScene::OnLButtonDown(float, float, DWORD) {
    if (hovered != 0 && hovered != 1) return;
    m_sound->PlayEffect(SoundEffect::Decide, 0);
    m_nextId = kButtons[hovered].nextScene;
    SetState(StartMenuExpanding);
}
