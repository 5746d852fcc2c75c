/*
 * Runs a timed sequence of fades as a state machine that takes at most one timed step per frame.
 * Init loads the textures and covers the screen with opaque black; Update then measures the time
 * since stateStart, sets the colours of the logo, the ripple grid and the fade overlay, and moves
 * on through Advance. Render only draws what Update left. The mouse handlers feed in from the
 * side: a left click is accepted only in the idle state, while a right click just disturbs the
 * water. The sequence ends by setting m_finished and the next scene's id.
 */
#include "screens/title_scene.h"

#include "device/frame_clock.h"
#include "device/render_device.h"
#include "media/fade_overlay.h"
#include "media/sound_set.h"
#include "ui/sheet_layout.h"

namespace {

// The five stages before TitleIdle add up to 250 + 1500 + 250 + 500 + 1000 = 3500 ms, the least
// time before a left click is accepted.
const DWORD kLogoInMs = 250;
const DWORD kLogoShownMs = 1500;
const DWORD kLogoOutMs = 250;
const DWORD kPictureInMs = 500;
const DWORD kPauseMs = 1000;
const DWORD kIdleCycleMs = 2000;
const DWORD kClickedMs = 600;
const DWORD kOutMs = 500;
const DWORD kPeriodicDropMs = 3501;
const float kCornerDrop = 0.1f;
const float kPeriodicDrop = 0.02f;
const DWORD kOpaqueWhite = 0xffffffff;
const DWORD kOpaqueBlack = 0xff000000;

// The logo sheet is a 512 x 128 picture.
const float kLogoTextureWidth = 511.0f;
const float kLogoTextureHeight = 128.0f;

// Expects f from 0 to 1; the callers pass it only below 1. At 0.5 the alpha is 127, giving
// 0x7fffffff.
DWORD AlphaOverWhite(float f) { return ((DWORD)(int)(f * 255.0f) << 24) + 0x00ffffff; }

}  // namespace

CTitleScene::CTitleScene()
    : state(TitleStart),
      sheetTexture(&g_emptyTexture),
      logoTexture(&g_emptyTexture),
      pictureTexture(&g_emptyTexture),
      stateStart(0),
      lastDrop(0) {}

CTitleScene::~CTitleScene() {
    // Release leaves the ripple grid alone, so the destructor frees it separately.
    Release();
    ripple.Release();
}

IDirect3DDevice8* CTitleScene::Device() const { return m_device ? m_device->GetDevice() : nullptr; }

int CTitleScene::Init(SceneContext* context) {
    if (!CScene::Init(context)) return 0;
    m_interfaceTextures->SetFolder(context->dataFolder);
    m_tankTextures->SetFolder(context->dataFolder);

    IDirect3DDevice8* device = Device();
    sheetTexture = m_interfaceTextures->GetTexture(device, "sh00.dds", 1);
    logoTexture = m_interfaceTextures->GetTexture(device, "sh01.dds", 1);
    pictureTexture = m_interfaceTextures->GetTexture(device, "sh06.dds", 1);
    // Each handle points to a texture slot, so the slot's content is tested; one missing picture
    // makes the whole Init fail.
    if (!*sheetTexture || !*logoTexture || !*pictureTexture) return 0;

    ripple.Create(device, (int)m_screenWidth, (int)m_screenHeight);

    const sheet_layout::SheetRect& r = sheet_layout::kTitleLogo;
    SpriteLayoutRecord layout = {(float)r.x, (float)r.y, (float)r.w, (float)r.h, 148.5f, 216.5f, 0.0f, 0.0f, 0.0f};
    // The starting colour has alpha 0, which keeps the logo invisible until TitleLogoIn raises it.
    logo.Init(m_screenWidth, m_screenHeight, layout, 0x00000001, kLogoTextureWidth, kLogoTextureHeight);

    m_fadeOverlay->SetColor(kOpaqueBlack);

    lastDrop = GetFrameTime();
    state = TitleStart;
    return 1;
}

void CTitleScene::Release() {
    if (m_interfaceTextures) m_interfaceTextures->ReleaseTexture(*logoTexture);
    // Pointing back at the empty texture keeps the handle fit to dereference when the destructor
    // calls Release again.
    logoTexture = &g_emptyTexture;
    if (m_sound) m_sound->StopBgm();
}

void CTitleScene::CornerDrops(float amount) {
    int width = (int)m_screenWidth;
    int height = (int)m_screenHeight;
    ripple.Poke(0, 0, amount);
    ripple.Poke(width, 0, amount);
    ripple.Poke(0, height, amount);
    ripple.Poke(width, height, amount);
}

// State and clock change together, so the next state's elapsed time starts at 0. A click bypasses
// this and sets the state alone.
void CTitleScene::Advance(int next, DWORD now) {
    state = next;
    stateStart = now;
}

void CTitleScene::Update() {
    DWORD now = GetFrameTime();
    // The clock starts at the first Update rather than in Init, so time spent loading doesn't eat
    // into the logo's fade.
    if (state == TitleStart) Advance(TitleLogoIn, now);

    // Unsigned subtraction gives the right span even when the frame time wraps past zero.
    DWORD elapsed = now - stateStart;
    switch (state) {
        case TitleLogoIn: {
            float f = (float)elapsed / (float)kLogoInMs;
            if (f < 1.0f) {
                logo.SetColor(AlphaOverWhite(f));
            } else {
                logo.SetColor(kOpaqueWhite);
                // These drops fall while the overlay is still opaque, at least 1750 ms before the
                // picture begins to appear.
                CornerDrops(kCornerDrop);
                Advance(TitleLogoShown, now);
            }
            break;
        }
        case TitleLogoShown: {
            float f = (float)elapsed / (float)kLogoShownMs;
            if (f < 1.0f)
                logo.SetColor(kOpaqueWhite);
            else
                Advance(TitleLogoOut, now);
            break;
        }
        case TitleLogoOut: {
            float f = (float)elapsed / (float)kLogoOutMs;
            if (f < 1.0f) {
                // Colour and alpha fall together, so the logo darkens as it turns transparent:
                // halfway, g is 127 and the colour 0x7f7f7f7f.
                DWORD g = (DWORD)(int)((1.0f - f) * 255.0f) & 0xff;
                logo.SetColor((g << 24) | (g << 16) | (g << 8) | g);
            } else {
                logo.SetColor(0);
                Advance(TitlePictureIn, now);
            }
            break;
        }
        case TitlePictureIn: {
            float f = (float)elapsed / (float)kPictureInMs;
            if (f < 1.0f) {
                // The picture gains alpha as the black over it loses it: at 250 ms the ripple grid
                // has 0x7fffffff and the overlay 0x7f000000.
                ripple.SetVertexColor(AlphaOverWhite(f));
                m_fadeOverlay->SetColor((DWORD)(int)((1.0f - f) * 255.0f) << 24);
            } else {
                ripple.SetVertexColor(kOpaqueWhite);
                m_fadeOverlay->SetColor(0);
                Advance(TitlePause, now);
            }
            break;
        }
        case TitlePause:
            if ((float)elapsed / (float)kPauseMs >= 1.0f) Advance(TitleIdle, now);
            break;
        case TitleIdle:
            // Restarting the clock keeps the scene idle and limits how old stateStart can be when
            // a click arrives.
            if ((float)elapsed / (float)kIdleCycleMs >= 1.0f) stateStart = now;
            break;
        // A click 200 ms into the idle cycle waits about 400 ms more here, while one at 1500 ms
        // moves on at the next Update.
        case TitleClicked:
            if ((float)elapsed / (float)kClickedMs >= 1.0f) Advance(TitleOut, now);
            break;
        case TitleOut: {
            float f = (float)elapsed / (float)kOutMs;
            // The screen darkens only to alpha 100 before the start menu takes over.
            if (f >= 1.0f) {
                m_finished = 1;
                m_nextId = SceneStartMenu;
                m_fadeOverlay->SetColor(0x64000000);
            }
            m_fadeOverlay->SetColor(((DWORD)(int)(f * 100.0f) & 0xff) << 24);
            break;
        }
        default:
            break;
    }

    IDirect3DDevice8* device = Device();
    // The water is stepped in every state, so drops made by the mouse handlers spread whatever the
    // sequence is doing.
    ripple.Step(device);

    if (now - lastDrop >= kPeriodicDropMs) {
        CornerDrops(kPeriodicDrop);
        // Taking the current time rather than adding the interval means a long stall brings one
        // set of drops, not a burst to catch up.
        lastDrop = now;
    }
}

// The order matters: the overlay must cover the picture but not the logo, which has to show over
// black.
void CTitleScene::Render(IDirect3DDevice8* device) {
    device->SetTexture(0, *pictureTexture);
    ripple.Draw(device);

    device->SetVertexShader(SCREEN_VERTEX_FVF);
    // Without a texture bound the overlay is drawn in its plain colour; the logo's texture is set
    // only afterwards.
    device->SetTexture(0, nullptr);
    m_fadeOverlay->Draw(device);

    device->SetTexture(0, *logoTexture);
    logo.Draw(device);
}

void CTitleScene::OnLButtonUp(float, float, DWORD) {}

void CTitleScene::OnLButtonDown(float, float, DWORD) {
    // Leaving TitleIdle on the first click also makes this test reject further ones, so the sound
    // and the drops come once.
    if (state != TitleIdle) return;
    m_sound->PlayEffect(SoundEffect::Decide, 0);
    // The state clock is not restarted: state 7 ends 600 ms after the idle cycle began.
    state = TitleClicked;
    CornerDrops(kCornerDrop);
}

void CTitleScene::OnRButtonDown(float x, float y, DWORD) { ripple.Poke((int)x, (int)y, kCornerDrop); }

void CTitleScene::OnMouseMove(float, float, DWORD) {}
