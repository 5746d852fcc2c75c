/*
 * Builds, fades, steps and draws the tank scene's coin HUD. InitHud comes first and can run again:
 * it fetches the sheet texture, lays the sprites out for the current back buffer and seeds the
 * care models from the tank record. FadeHudIn and FadeHudOut start a fade, UpdateHud advances it,
 * and RenderHud draws the result.
 */
#include "aquarium/tank_hud.h"

#include <cmath>

#include "app/records.h"
#include "aquarium/tank_scene.h"
#include "device/render_device.h"
#include "media/screen_vertex.h"
#include "media/texture_manager.h"

DWORD HudCoinFadeColor(float panelPhase) {
    // The sine makes the alpha rise and fall once over a phase of 0 to 1: phase 0.25 gives 0.707 x
    // 255 = 180, so 0xb4ffffff.
    float a = std::sin(panelPhase * 3.14159265f) * 255.0f;
    if (!(a > 0.0f)) a = 0.0f;
    if (a > 255.0f) a = 255.0f;
    return ((DWORD)(int)a << 24) | 0xffffff;
}

int CTankScene::InitHud(SceneContext* context) {
    if (!context || !context->device) return 0;
    IDirect3DDevice8* device = context->device->GetDevice();
    if (!device) return 0;
    CTextureManager* textures = context->interfaceTextures;
    if (!textures) return 0;

    char folder[260];
    if (!JoinDataFolder(folder, context->dataFolder, "periphery\\")) return 0;
    textures->SetFolder(folder);
    TextureHandle sheet = textures->GetTexture(device, "sh00.dds", 1);
    // The handle can be valid while its slot holds no texture, so both are tested before
    // m_hudSheet takes it.
    if (!sheet || !*sheet) return 0;
    m_hudSheet = sheet;

    // The HUD is laid out for the back buffer as it is now (also after a
    // display-size change).
    m_screenWidth = context->screenWidth;
    m_screenHeight = context->screenHeight;
    const float w = m_screenWidth;
    const float h = m_screenHeight;

    if (!m_medal.Load(device, w, h, context->dataFolder, textures, 0)) return 0;
    m_coinDisplay.Build(w, h, kHudCoinDigits, (DWORD)(m_tank ? m_tank->coins : 0), kHudCoinX, kHudCoinY, 0.0f,
                        kHudCoinFont, kHudCoinColor, 0);
    m_hudCaption.Init(w, h, g_hudCaptionLayout, kHudCaptionColor, 0.0f, 0);
    m_hudPanel.Init(w, h, g_hudPanelLayout, kHudPanelColor, 0.0f, 0);

    if (m_tank) {
        m_algaeModel.Init(m_tank->algae, m_tank->count[TopShell]);
        m_waterModel.Init(m_tank->cloudiness);
        m_temperatureModel.Init(m_tank->waterTemperature);
    }
    m_messageBoard.Init(w, h, *m_settings, *m_tank);
    m_hudInteractive = 0;
    return 1;
}

void CTankScene::FadeHudIn(DWORD now) {
    m_medal.FadeIn(now);
    m_hudCaption.FadeIn(now);
    m_hudPanel.FadeIn(now);
}

void CTankScene::FadeHudOut(DWORD now) {
    m_medal.FadeOut(now, 0);
    m_hudCaption.FadeOut(now, 0);
    m_hudPanel.FadeOut(now, 0);
}

void CTankScene::UpdateHud(DWORD now) {
    // Read before the panel's Update: if that call ends the fade, the digits still take the colour
    // of the final phase.
    const int panelWasFading = m_hudPanel.IsFading();
    const int coins = m_tank ? m_tank->coins : 0;
    m_hudCaption.Update(now);
    m_medal.Update(now, coins);
    m_hudPanel.Update(now);
    m_coinDisplay.SetValue((DWORD)coins);
    // The digits are no sprite of their own: they follow the panel's fade.
    if (panelWasFading) m_coinDisplay.SetColor(HudCoinFadeColor(m_hudPanel.GetPhase()));
}

void CTankScene::RenderHud(IDirect3DDevice8* device) {
    if (!device) return;
    // Phase 0 means the HUD has not been faded in since it was built.
    if (m_hudCaption.GetPhase() != 0.0f) {
        device->SetVertexShader(SCREEN_VERTEX_FVF);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetTexture(0, nullptr);
        // Drawn first and with no texture bound, so the flat panel lies under the digits, caption
        // and medal that follow.
        m_hudPanel.Draw(device);
        device->SetTexture(0, m_hudSheet ? *m_hudSheet : nullptr);
        m_coinDisplay.Draw(device);
        m_hudCaption.Draw(device);
        m_medal.Draw(device);
    }
    // Not gated by the caption's phase: the board is rendered whenever the flag is set.
    if (m_hudInteractive) m_messageBoard.Render(device, m_hudSheet ? *m_hudSheet : nullptr);
}
