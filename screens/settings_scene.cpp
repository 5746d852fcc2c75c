/*
 * Shows a column of tabs, each opening a page that edits the live settings. OnLButtonDown finds
 * the clicked tab, sets the flags for its kind of page and calls OpenPage, which closes the old
 * page before it opens the new one; Update then brings the tab images into line with openPage. A
 * choice goes into m_settings at once, but the settings are saved when the scene is left. The
 * flags also decide whether hovering is followed and which caption is drawn.
 */
#include "screens/settings_scene.h"

#include "app/records.h"
#include "app/save_data.h"
#include "device/frame_clock.h"
#include "device/render_device.h"
#include "media/screen_vertex.h"
#include "media/sound_set.h"
#include "ui/sheet_layout.h"

const DWORD g_settingsBackButtonColors[2] = {0xffc8c8c8, 0xff2a0045};

namespace {

const float kSheetSize = 511.0f;
const DWORD kWhite = 0xffffffff;
const float kTabX = 0.0f;
const float kTabTop = 70.0f;
const float kTabStep = 57.0f;
// Both panel positions are for a screen 640 wide and are scaled by the real width: at 1280, 114
// becomes 228 and 426 becomes 852.
const float kPanelClosedX = 114.0f;  // right edge of the sliding panel, closed
const float kPanelOpenX = 426.0f;

// Switch index, layout position and label style of each switch page.
struct SwitchPage {
    int page;
    float x, y;
    int style;
};

// The order here is also the order of the switches array. Each y is a tab row, kTabTop + row *
// kTabStep: 298 is 70 + 4 * 57. A switch moved to another row needs its tab moved with it.
const SwitchPage kSwitchPages[CSettingsScene::kSwitchCount] = {
    {SettingsPageMessageBoard, 57.0f, 70.0f, 0},
    {SettingsPageMusic, 57.0f, 127.0f, 0},
    {SettingsPageWindowMode, 57.0f, 298.0f, 1},
    {SettingsPageSimulation, 57.0f, 355.0f, 2},
};

// Turns a page id into an index of kSwitchPages and switches, which differ from the page id. The
// result is -1 for a page without a switch.
int SwitchIndexOf(int page) {
    for (int i = 0; i < CSettingsScene::kSwitchCount; ++i)
        if (kSwitchPages[i].page == page) return i;
    return -1;
}

bool IsSwitchPage(int page) { return SwitchIndexOf(page) >= 0; }

SpriteLayoutRecord Layout(const sheet_layout::SheetRect& r, float x, float y) {
    return {(float)r.x, (float)r.y, (float)r.w, (float)r.h, x, y, 0.0f, 0.0f, 0.0f};
}

}  // namespace

// The sheet handles start on the empty slot, so reading through them before Init gives a null
// texture.
CSettingsScene::CSettingsScene()
    : emptyTexture(nullptr),
      sheet00(&emptyTexture),
      sheet04(&emptyTexture),
      hoveredTab(SettingsPageNone),
      openPage(SettingsPageNone),
      flags(0),
      preGame(0) {}

CSettingsScene::~CSettingsScene() {}

// Init and OnLButtonDown use the result without a null test, so every page in kSwitchPages needs a
// case here.
int* CSettingsScene::FieldOf(int page) {
    switch (page) {
        case SettingsPageMessageBoard:
            return &m_settings->messageBoardOff;
        case SettingsPageMusic:
            return &m_settings->musicOff;
        case SettingsPageWindowMode:
            return &m_settings->windowed;
        case SettingsPageSimulation:
            return &m_settings->simulationPaused;
        default:
            return nullptr;
    }
}

// Null means the page has no switch; OpenPage and OnLButtonDown use that to tell the kinds of page
// apart.
COnOffSwitch* CSettingsScene::SwitchOf(int page) {
    const int i = SwitchIndexOf(page);
    return i >= 0 ? &switches[i] : nullptr;
}

// Also serves RestoreDevice, so it sets the page, the hover and the flags back to closed before it
// builds the parts. Returns 0 if the base Init, a sheet or the mode list fails.
int CSettingsScene::Init(SceneContext* context) {
    if (!CScene::Init(context)) return 0;
    flags = 0;
    openPage = SettingsPageNone;
    hoveredTab = SettingsPageNone;
    preGame = context->preGame;
    m_interfaceTextures->SetFolder(context->dataFolder);
    m_tankTextures->SetFolder(context->dataFolder);
    IDirect3DDevice8* device = m_device ? m_device->GetDevice() : nullptr;
    sheet00 = m_interfaceTextures->GetTexture(device, "sh00.dds", 1);
    sheet04 = m_interfaceTextures->GetTexture(device, "sh04.dds", 1);
    if (!*sheet00 || !*sheet04) return 0;
    const DWORD now = GetFrameTime();
    const float w = m_screenWidth, h = m_screenHeight;

    if (!modeList.Init(w, h, m_device)) return 0;

    for (int i = 0; i < kTabCount; ++i) {
        const sheet_layout::SheetRect& a = sheet_layout::kTabs[i];
        const sheet_layout::SheetRect& b = sheet_layout::kTabsOpen[i];
        const PopIconLayoutRecord layout = {(float)a.x, (float)a.y, (float)a.w, (float)a.h,
                                            (float)b.x, (float)b.y, (float)b.w, (float)b.h,
                                            kTabX,      kTabTop + kTabStep * (float)i, 0.0f};
        tabs[i].Init(w, h, layout, 0);
        // Tabs 0 to 4 have captions of their own by index; from 5 on the pause caption is used.
        const sheet_layout::SheetRect caption =
            i < 5 ? sheet_layout::TabCaption(i) : sheet_layout::kPauseCaption;
        captions[i].Init(w, h, Layout(caption, 11.0f, 427.0f), kWhite, kSheetSize, kSheetSize);
    }

    for (int i = 0; i < kSwitchCount; ++i) {
        const SwitchPage& s = kSwitchPages[i];
        // The switch state is the reverse of the stored field: musicOff = 0 gives state 1, and any
        // other value gives state 0. OnLButtonDown turns it back with 1 - state.
        const int state = *FieldOf(s.page) == 0 ? 1 : 0;
        switches[i].Build(w, h, D3DXVECTOR3(s.x, s.y, 0.0f), state, 0, s.style);
    }
    const SpriteLayoutRecord readoutLayout = {0.0f, 0.0f, 56.0f, 56.0f, 57.0f, 241.0f, 0.0f, 0.0f, 0.0f};
    readout.Init(w, h, readoutLayout, DisplayWidth(m_settings->displaySize), DisplayHeight(m_settings->displaySize),
                 m_device);

    for (int i = 0; i < kSlotPanelCount; ++i) {
        // This copy lives for one turn of the loop, so the panel must not keep its address.
        // Without save data the panel is built with valid = 0.
        TankRecord slot;
        int valid = 0;
        if (m_saveData) {
            m_saveData->CopySlot(&slot, i);
            valid = m_saveData->IsSlotValid(i);
        }
        slotPanels[i].Init(w, h, D3DXVECTOR3(117.0f, 70.0f + 114.0f * (float)i, 0.0f), i + 1, &slot, valid);
    }

    titleLabel.Build(w, h, D3DXVECTOR3(0.5f, 16.5f, 0.0f), 4);
    bands.Build(w, h, ScreenBandsWhiteFrame);
    slidingPanel.Init(w, h, 0.0f, 0, 0.0f, now);

    // Just one of the menu bar and the back button is initialised, so Update, OnMouseMove,
    // OnLButtonDown and Render must all choose by preGame in the same way.
    if (!preGame) {
        menuBar.Init(m_window, w, h, MenuBarSettings);
        menuBar.Open(now);
    } else {
        const sheet_layout::SheetRect& glow = sheet_layout::kArrowArea;
        const SpriteLayoutRecord face = Layout(sheet_layout::kBackButton, 554.0f, 439.0f);
        const SpriteLayoutRecord glowLayout = {(float)glow.x, (float)glow.y, 19.0f, 24.0f, 508.0f, 434.0f,
                                               0.0f,          0.0f,          0.0f};
        backButton.Init(w, h, face, glowLayout, g_settingsBackButtonColors);
        backButton.Show(now);
    }

    if (m_tankScene && *m_tankScene) (*m_tankScene)->OnSceneChange(SceneSettings, 1, preGame);

    for (CTabButton& tab : tabs) tab.FadeIn(now, 0);
    slidingPanel.MoveTo(kPanelClosedX * w / 640.0f, now);
    for (COnOffSwitch& s : switches) s.ShowValue(now);
    readout.FadeIn(now, 0);
    return 1;
}

void CSettingsScene::Release() {}

// Choices already made survive the rebuild because they are in m_settings; an open page is closed.
void CSettingsScene::RestoreDevice(IDirect3DDevice8*, SceneContext* context) { Init(context); }

void CSettingsScene::Update() {
    const DWORD now = GetFrameTime();
    for (int i = 0; i < kTabCount; ++i) {
        // Image 1 belongs to the open page and image 0 to the others. Comparing each frame means
        // OpenPage need not touch the tabs.
        const int shown = tabs[i].GetShownImage();
        // A tab that is fading ignores this; it is asked again next frame.
        if ((i == openPage && shown == 0) || (i != openPage && shown == 1)) tabs[i].Toggle(now);
        tabs[i].Update(now);
    }
    slidingPanel.Update(now);
    for (CSaveSlotPanel& panel : slotPanels) panel.Update(now);
    for (COnOffSwitch& s : switches) s.Update(now);
    readout.Update(now);
    if (!preGame)
        menuBar.Update(now);
    else
        backButton.Update(now);
}

// Closes what the old page showed, then opens the new one. Asking for the page already open does
// nothing, so clicks beside the tabs can pass the current page.
void CSettingsScene::OpenPage(int p) {
    if (p == openPage) return;
    const DWORD now = GetFrameTime();
    hoveredTab = SettingsPageNone;

    if (COnOffSwitch* old = SwitchOf(openPage)) {
        old->Close(now);
    } else if (openPage == SettingsPageDisplaySize) {
        slidingPanel.MoveTo(kPanelClosedX * m_screenWidth / 640.0f, now);
    } else if (openPage == SettingsPageSaveData) {
        for (CSaveSlotPanel& panel : slotPanels) panel.FadeOut(now, 0);
    }

    if (COnOffSwitch* next = SwitchOf(p)) {
        next->Open(now);
        next->SetHighlight(1);
    } else if (p == SettingsPageDisplaySize) {
        slidingPanel.MoveTo(kPanelOpenX * m_screenWidth / 640.0f, now);
        // The list starts from the stored size each time the page opens.
        modeList.SelectSize(DisplayWidth(m_settings->displaySize), DisplayHeight(m_settings->displaySize),
                            m_device);
    } else if (p == SettingsPageSaveData) {
        for (CSaveSlotPanel& panel : slotPanels) panel.FadeIn(now);
    }

    if (p >= 0 && p < kTabCount && m_sound) m_sound->PlayEffect(SoundEffect::Window, 0);
    // Set last, because the closing steps above still need the old page.
    openPage = p;
}

void CSettingsScene::OnMouseMove(float x, float y, DWORD) {
    const DWORD now = GetFrameTime();
    // While a switch page waits for a choice or the size page is open, no other tab is picked up
    // by hovering.
    if (flags == 0) {
        hoveredTab = SettingsPageNone;
        for (int i = 0; i < kTabCount; ++i) {
            if (tabs[i].HitTest(x, y)) {
                hoveredTab = i;
                break;
            }
        }
    }
    if (flags & kSettingsFlagDisplayPage) modeList.Hover(x, y, m_sound);
    if (!preGame)
        menuBar.Hover(x, y, now);
    else
        backButton.Hover(x, y, m_sound, now);
}

void CSettingsScene::OnLButtonUp(float, float, DWORD) {}

void CSettingsScene::OnLButtonDown(float x, float y, DWORD) {
    const DWORD now = GetFrameTime();
    // Starts from the current page, so a click that hits no tab leaves it open.
    int p = openPage;
    for (int i = 0; i < kTabCount; ++i) {
        if (!tabs[i].HitTest(x, y)) continue;
        // The flags of the last page go first. A tab with neither a switch nor the size list sets
        // none again, so hovering stays active on it.
        flags &= ~0x1F;
        p = i;
        if (IsSwitchPage(i)) flags |= kSettingsFlagSwitchPage;
        if (i == SettingsPageDisplaySize) flags |= kSettingsFlagDisplayPage;
    }
    OpenPage(p);

    int switchTook = 0;
    if (COnOffSwitch* s = SwitchOf(openPage)) {
        if (s->Click(x, y, m_sound)) {
            // Half 0 writes 0, half 1 writes 1; the choice stands at once.
            *FieldOf(openPage) = 1 - s->GetState();
            flags &= ~kSettingsFlagSwitchPage;
            // The page is closed after this block, since FieldOf and the music test still need
            // openPage.
            switchTook = 1;
            // Music follows the new setting right away, without waiting for the scene to end.
            if (openPage == SettingsPageMusic && m_sound) {
                if (m_settings->musicOff == 0)
                    m_sound->PlayBgm(0, 1);
                else
                    m_sound->StopBgm();
            }
        }
    }
    if (switchTook) OpenPage(SettingsPageNone);

    if ((flags & kSettingsFlagDisplayPage) && modeList.Click(x, y, m_sound)) {
        DWORD width = 0, height = 0;
        modeList.GetPickedSize(&width, &height);
        // Width and height are packed into one value, which DisplayWidth and DisplayHeight take
        // apart again in Init and OpenPage. The page stays open for another pick.
        m_settings->displaySize = PackDisplaySize(width, height);
        readout.SetSize(width, height);
    }

    if (!preGame) {
        int next = 0;
        if (TakeMenuBarChoice(menuBar.GetSelected(), m_playState, &next)) {
            m_finished = 1;
            m_nextId = next;
        }
    } else if (backButton.Click(x, y, m_sound, now)) {
        m_finished = 1;
        m_nextId = SCENE_PREVIOUS;
    }

    // The one place that saves, reached by the menu bar and the back button alike. Until then the
    // choices are held in m_settings alone.
    if (m_finished) {
        if (m_saveData) m_saveData->SaveSettings(m_settings);
        if (m_tankScene && *m_tankScene) (*m_tankScene)->OnSceneChange(SceneSettings, 0, 1);
    }
}

void CSettingsScene::Render(IDirect3DDevice8* device) {
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);

    device->SetTexture(0, nullptr);
    bands.Draw(device);
    slidingPanel.Draw(device);

    for (COnOffSwitch& s : switches) s.Draw(device, *sheet00);
    readout.Draw(device, *sheet00);

    device->SetTexture(0, *sheet04);
    // The caption is that of the hovered tab while no flag is set, otherwise that of the open
    // page. Both tests have just an upper bound, so SettingsPageNone must not be below kTabCount,
    // or captions would be read out of range.
    if (flags == 0 && hoveredTab < kTabCount)
        captions[hoveredTab].Draw(device);
    else if ((flags & (kSettingsFlagSwitchPage | kSettingsFlagDisplayPage)) && openPage < kTabCount)
        captions[openPage].Draw(device);
    for (CTabButton& tab : tabs) tab.Draw(device);

    for (CSaveSlotPanel& panel : slotPanels) panel.Draw(device, *sheet00);
    if (flags & kSettingsFlagDisplayPage) modeList.Draw(device, *sheet00);

    // The captions and tabs used sheet04, so sheet00 has to be set again for the title and the
    // back button.
    device->SetTexture(0, *sheet00);
    titleLabel.Draw(device);
    if (!preGame)
        menuBar.Draw(device, *sheet00);
    else
        backButton.Draw(device);

    // Drawn last so that the tank's display lies over the settings.
    if (m_tankScene && *m_tankScene) (*m_tankScene)->RenderHud(device);
}
