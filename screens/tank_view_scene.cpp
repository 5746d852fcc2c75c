/*
 * Shows the running tank with its gauge, count panel, heater slider and two menus that replace
 * each other. Update advances the tank's clock and simulation and performs the menu change:
 * activeMenu names the menu in charge, and handOverRequest waits there until that menu has
 * finished closing. Mouse input passes through SetAwake, which brings the interface back and
 * restarts the idle time that Update measures; the right button press alone puts widgets away
 * instead. Tank record, play state and tank scene may each be null and are tested before use.
 */
#include "screens/tank_view_scene.h"

#include "app/records.h"
#include "device/frame_clock.h"
#include "device/render_device.h"
#include "media/sound_set.h"
#include "platform/win32.h"
#include "ui/sheet_layout.h"

// Entry 0 swaps to the care menu instead and entry 5 leads nowhere; entry 6
// builds a new tank view.
const int g_tankViewMenuScenes[7] = {SceneTankView, SceneFishShop, SceneTankSetup, SceneEncyclopedia,
                                     SceneSettings, SceneTitle,    SceneTankView};

namespace {

constexpr DWORD kWhite = 0xffffffff;

}  // namespace

CTankViewScene::CTankViewScene()
    : activeMenu(0), handOverRequest(0), sheetTexture(&g_emptyTexture), lastInput(0), hidden(1) {}

CTankViewScene::~CTankViewScene() { Release(); }

IDirect3DDevice8* CTankViewScene::Device() const { return m_device ? m_device->GetDevice() : nullptr; }

int CTankViewScene::Init(SceneContext* context) {
    if (!CScene::Init(context)) return 0;
    // The interface sheet is required, whereas missing tank textures are tolerated below.
    if (!m_interfaceTextures) return 0;
    m_interfaceTextures->SetFolder(context->dataFolder);
    if (m_tankTextures) m_tankTextures->SetFolder(context->dataFolder);
    sheetTexture = m_interfaceTextures->GetTexture(Device(), "sh00.dds", 1);
    if (!*sheetTexture) return 0;

    const float w = m_screenWidth, h = m_screenHeight;
    menuBar.Init(m_window, w, h, MenuBarTankView);
    careMenu.Init(w, h, m_settings && m_settings->simulationPaused == 1);

    // 1 puts the care menu in charge from the start, 0 the menu bar; the matching one is opened at
    // the end of Init.
    activeMenu = (m_playState && m_playState->goToToolbar) ? 1 : 0;
    handOverRequest = 0;

    countPanel.Build(w, h, 0.0f, 49.0f, 0.0f, m_tank);
    gauge.Build(w, h, 17.0f, 77.0f, 0.0f, m_tank ? m_tank->waterTemperature : 25.0f);
    temperatureNumber.Build(w, h, 2, 0, 10.0f, 269.0f, 0.0f, 1, kWhite, 0);
    const sheet_layout::SheetRect& d = sheet_layout::kDegreeMark;
    const SpriteLayoutRecord mark = {(float)d.x, (float)d.y, (float)d.w, (float)d.h, 37.0f, 272.0f, 0.0f, 0.0f, 0.0f};
    degreeMark.Init(w, h, mark, kWhite, 511.0f, 511.0f);
    slider.Init(m_window, w, h);

    // Marks the interface as hidden so that the first SetAwake(1) fades it in. If the cursor
    // position is available, that already happens through OnMouseMove at the end of Init.
    hidden = 1;

    if (CScene* tank = Tank()) {
        tank->ApplySetup(1);
        tank->OnSceneChange(SceneTankView, 1, 0);
    }

    const DWORD now = GetFrameTime();
    lastInput = now;
    if (activeMenu == 0)
        menuBar.Open(now);
    else
        careMenu.Open(now);

    float x, y;
    if (GetCursorClientPos(&x, &y)) OnMouseMove(x, y, 0);
    return 1;
}

void CTankViewScene::Release() {}

void CTankViewScene::Update() {
    const DWORD now = GetFrameTime();
    if (m_tank) m_tank->AdvanceClock(GetFrameDelta());
    UpdateTemperatureDisplay();

    const float cx = m_playState ? m_playState->cursorX : 0.0f;
    const float cy = m_playState ? m_playState->cursorY : 0.0f;
    menuBar.Hover(cx, cy, now);
    careMenu.Hover(cx, cy, now);
    menuBar.Update(now);
    careMenu.Update(now);

    // The next menu takes over only after the current one reports closed, so the two never change
    // places halfway through a closing animation.
    if (handOverRequest == 1) {
        if (activeMenu == 0) {
            if (menuBar.IsClosed()) {
                handOverRequest = 0;
                activeMenu = 1;
                careMenu.Open(now);
            }
        } else if (careMenu.IsClosed()) {
            // The bar stays closed until the cursor enters its panel.
            handOverRequest = 0;
            activeMenu = 0;
        }
    }

    if (CScene* tank = Tank()) tank->StepSimulation(now, 1);

    // The unsigned difference stays correct when the millisecond counter wraps: from 0xFFFFFFF0 to
    // 0x00000010 it gives 32.
    if (now - lastInput > (DWORD)kTankViewIdleMs) {
        SetAwake(0);
        lastInput = now;
    }

    if (m_tank) {
        if (m_tank->furtherSpecies) countPanel.Unlock();
        countPanel.RefreshCounts(m_tank);
    }
}

void CTankViewScene::UpdateTemperatureDisplay() {
    const DWORD now = GetFrameTime();
    // Read before the gauge is updated, because the fade may end in that very update. The final
    // alpha then still reaches the number and the degree mark, which would otherwise keep the
    // value of the frame before.
    const int gaugeWasFading = gauge.IsFading();
    const float t = m_tank ? m_tank->waterTemperature : 0.0f;
    gauge.SetTemperature(t);
    gauge.Update(now);
    countPanel.Animate((float)GetFrameDelta());

    // The water stays far inside 0..99 degrees; below 0 the number shows 0.
    const DWORD shown = t > 0.0f ? (DWORD)(int)t : 0;
    if (temperatureNumber.GetValue() != shown) temperatureNumber.SetValue(shown);

    if (gaugeWasFading) {
        // The fade value becomes the alpha byte over white: 0.5 * 255 is 127.5, cut to 127, which
        // gives 0x7fffffff.
        const DWORD color = ((DWORD)(int)(gauge.GetFadeValue() * 255.0f) << 24) | 0x00ffffffu;
        temperatureNumber.SetColor(color);
        degreeMark.SetColor(color);
    }
}

// Notifies the tank at each call, even if nothing changes, while hidden makes sure that the fades
// and panel sounds run only on a real change. Waking opens neither menu.
void CTankViewScene::SetAwake(int awake) {
    const DWORD now = GetFrameTime();
    if (CScene* tank = Tank()) tank->OnSceneChange(SceneTankView, awake, 0);
    if (awake && hidden) {
        gauge.FadeIn(now);
        countPanel.Open(1, m_sound);
        hidden = 0;
    } else if (!awake && !hidden) {
        gauge.FadeOut(now);
        countPanel.Close(1, m_sound);
        slider.Hide();
        if (activeMenu == 0)
            menuBar.Close(now);
        else
            CloseCareMenu(now);
        hidden = 1;
    }
    lastInput = now;
}

// The request makes Update put the menu bar back in charge once the care menu is closed. Closing
// the care menu directly would leave activeMenu at 1 with nothing to open.
void CTankViewScene::CloseCareMenu(DWORD now) {
    careMenu.Close(now);
    handOverRequest = 1;
}

// The heater target is written when a drag ends, not while the knob moves.
void CTankViewScene::FinishDrag() {
    if (slider.TakeDragged() && m_tank) m_tank->heaterTarget = slider.GetValue();
}

void CTankViewScene::OnMouseMove(float x, float y, DWORD keys) {
    const DWORD now = GetFrameTime();
    SetAwake(1);
    // A release lost outside the window would leave the knob following the
    // bare pointer; a move without the left button ends the drag instead.
    if (slider.IsDragged() && !(keys & MK_LBUTTON)) FinishDrag();
    slider.Drag(Device(), x, y, keys);
    // This is how the bar returns after a hand-over or an idle period: it must be in charge, fully
    // closed, and have the pointer inside its panel.
    if (activeMenu == 0 && menuBar.IsClosed() && menuBar.IsInPanel(x, y)) menuBar.Open(now);
    menuBar.Hover(x, y, now);
}

void CTankViewScene::OnLButtonDown(float x, float y, DWORD) {
    const DWORD now = GetFrameTime();
    SetAwake(1);
    countPanel.ClickTab(x, y, m_sound);
    // Handled before the care menu, so the press that chooses the heater entry is not also taken
    // as a press outside the slider it is about to open.
    slider.Press(x, y);

    if (!careMenu.IsClosed()) {
        const int id = careMenu.GetSelectedId();
        switch (id) {
            case CareFeed:
            case CareChangeWater:
            case CareRemoveAlgae:
                if (CScene* tank = Tank()) tank->PerformCareAction(id);
                CloseCareMenu(now);
                break;
            case CareHeater:
                // The slider stays up until a press outside its panel.
                if (m_tank) slider.ShowAt(m_tank->heaterTarget);
                CloseCareMenu(now);
                break;
            case CareClose:
                CloseCareMenu(now);
                break;
            default:
                break;
        }
    }

    if (!menuBar.IsClosed()) {
        const int entry = menuBar.GetSelected();
        if (entry == kMenuBarExitItem) {
            if (m_playState) m_playState->quitRequest = 1;
        } else if (entry == 0) {
            // While the bar still pops in Close may not take; the care menu
            // must then not open later behind a hidden interface.
            menuBar.Close(now);
            if (menuBar.state == MenuClosing) handOverRequest = 1;
        } else if (entry >= 1 && entry <= 6 && entry != 5) {
            // Only entries 1 to 4 and 6 reach this point, and they index the scene table directly:
            // entry 2 leads to the tank setup.
            m_finished = 1;
            m_nextId = g_tankViewMenuScenes[entry];
        }
    }
}

void CTankViewScene::OnLButtonUp(float, float, DWORD) {
    SetAwake(1);
    FinishDrag();
}

void CTankViewScene::OnRButtonDown(float, float, DWORD) {
    const DWORD now = GetFrameTime();
    // The three states are noted before anything is closed, as they decide below whether there was
    // something to put away. The panel is closed without a sound set, so a single sound covers all
    // of it.
    const int menuWasOpen = activeMenu == 0 ? !menuBar.IsClosed() : !careMenu.IsClosed();
    const int panelWasIn = countPanel.IsSlidIn();
    const int sliderWasVisible = slider.IsVisible();
    if (activeMenu == 0)
        menuBar.Close(now);
    else
        CloseCareMenu(now);
    countPanel.Close(0, nullptr);
    slider.Hide();
    if ((menuWasOpen || panelWasIn || sliderWasVisible) && m_sound) m_sound->PlayEffect(SoundEffect::Window, 0);
}

void CTankViewScene::OnRButtonUp(float, float, DWORD) { SetAwake(1); }

// Runs the whole of Init again, which fetches the sheet anew but also resets the active menu, a
// pending hand-over and the idle time.
void CTankViewScene::RestoreDevice(IDirect3DDevice8*, SceneContext* context) { Init(context); }

void CTankViewScene::Render(IDirect3DDevice8* device) {
    if (!device) return;
    IDirect3DTexture8* sheet = *sheetTexture;
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    device->SetTexture(0, sheet);
    gauge.Draw(device);
    degreeMark.Draw(device);
    temperatureNumber.Draw(device);

    // The tab is drawn without a texture, so the sheet has to be bound again for the rows and
    // menus after it.
    device->SetTexture(0, nullptr);
    countPanel.DrawTab(device);

    device->SetTexture(0, sheet);
    countPanel.DrawRows(device);
    careMenu.Draw(device);
    menuBar.Draw(device, sheet);
    slider.Draw(device, sheet);

    if (CScene* tank = Tank()) tank->RenderHud(device);
}
