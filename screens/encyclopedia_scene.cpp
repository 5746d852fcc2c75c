/*
 * Shows one species at a time and turns the page on a mouse press. Init loads the sheets, builds
 * the drawable parts and shows the first page; from then on the mouse handlers change the state
 * and Render draws it. The page number feeds four parts, so a turn must update the description
 * through ShowPage and the picture and both names through SetSelected. The scene ends when a menu
 * bar choice sets m_nextId and m_finished.
 */
#include "screens/encyclopedia_scene.h"

#include "app/records.h"
#include "device/frame_clock.h"
#include "device/render_device.h"
#include "media/glyph_text.h"
#include "media/sound_set.h"
#include "screens/encyclopedia_texts.h"
#include "ui/sheet_layout.h"

const DWORD g_pageArrowColors[2] = {0xffc8c8c8, 0xffb93c3c};

namespace {

// Positions in kSheetNames and in `sheets`; the three must keep the same order.
enum { kSheet00 = 0, kSheet02 = 1, kSheet05 = 2 };

const char* const kSheetNames[CEncyclopediaScene::kSheetCount] = {"sh00.dds", "sh02.dds", "sh05.dds"};

constexpr DWORD kFrameColor = 0xffde686e;
constexpr DWORD kArrowBuildColor = 0xff646464;
constexpr DWORD kArrowPressedColor = 0xffb93c3c;
constexpr DWORD kTextColor = 0xff000000;
constexpr float kTextScale = 0.7f;

struct FrameLayout {
    float width, height, x, y;
};

// Description, picture, name plate, previous-page and next-page buttons.
const FrameLayout kFrames[CEncyclopediaScene::kFrameCount] = {
    {370, 340, 211, 70}, {190, 140, 17, 109}, {190, 161, 17, 249}, {44, 44, 17, 413}, {44, 44, 63, 413},
};

// The left arrow is the right one mirrored (a negative texel width); the
// two crops differ by a row, as the sheet addresses them.
const SpriteLayoutRecord kArrowLayouts[2] = {
    {403, 325, -19, 24, 29, 418, 0, 0, 0},
    {384, 325, 19, 23, 77, 418, 0, 0, 0},
};
// Placed just below the arrows: the left one starts at 418 and is 24 high, ending at 442, and its
// caption starts at 443.
const SpriteLayoutRecord kCaptionLayouts[2] = {
    {(float)sheet_layout::kPrevCaption.x, (float)sheet_layout::kPrevCaption.y, (float)sheet_layout::kPrevCaption.w,
     (float)sheet_layout::kPrevCaption.h, 25, 443, 0, 0, 0},
    {(float)sheet_layout::kNextCaption.x, (float)sheet_layout::kNextCaption.y, (float)sheet_layout::kNextCaption.w,
     (float)sheet_layout::kNextCaption.h, 73, 443, 0, 0, 0},
};

// Indexed like `arrows`, and like the frames counted from kFirstArrowFrame.
const int kPageSteps[2] = {-1, +1};

}  // namespace

// Until Init, each handle points to a null slot inside this object, so dereferencing it gives null
// instead of crashing. A plain copy of the scene would still point into the original.
CEncyclopediaScene::CEncyclopediaScene() : emptyHolder(nullptr), page(0) {
    for (TextureHandle& sheet : sheets) sheet = &emptyHolder;
}

CEncyclopediaScene::~CEncyclopediaScene() { Release(); }

int CEncyclopediaScene::Init(SceneContext* context) {
    // The inherited members used below are not set by this class's constructor, so the base has to
    // succeed first.
    if (!CScene::Init(context)) return 0;

    // The folder has to be set before GetTexture is asked for a bare file name.
    m_interfaceTextures->SetFolder(context->dataFolder);
    m_tankTextures->SetFolder(context->dataFolder);
    IDirect3DDevice8* device = m_device ? m_device->GetDevice() : nullptr;
    for (int i = 0; i < kSheetCount; ++i) {
        sheets[i] = m_interfaceTextures->GetTexture(device, kSheetNames[i], 1);
        // The handle itself is not the test; the slot it points to stays null when the sheet is
        // not available, and the scene then refuses to start.
        if (!*sheets[i]) return 0;
    }

    page = 0;
    const float w = m_screenWidth;
    const float h = m_screenHeight;
    for (int i = 0; i < 2; ++i) {
        arrows[i].arrow.Init(w, h, kArrowLayouts[i], kArrowBuildColor, 511.0f, 511.0f);
        arrows[i].caption.Init(w, h, kCaptionLayouts[i], kArrowBuildColor, 511.0f, 511.0f);
    }
    title.Build(w, h, D3DXVECTOR3(0.5f, 16.5f, 0.0f), 3);
    bands.Build(w, h, ScreenBandsAllWhite);
    // Read once per Init and treated as zero without a tank; page turns do not refresh it.
    const int unlocked = m_tank ? m_tank->furtherSpecies : 0;
    picture.Build(w, h, D3DXVECTOR3(36.0f, 130.0f, 0.0f), page, unlocked);
    namePlate.Build(w, h, 30.0f, 311.0f, 0.0f, page, unlocked);
    nameLabel.Build(w, h, 40.0f, 82.0f, 0.0f, page, unlocked);
    const DWORD now = GetFrameTime();
    menuBar.Init(m_window, w, h, MenuBarEncyclopedia);
    menuBar.Open(now);
    ShowPage(page);
    for (int i = 0; i < kFrameCount; ++i) {
        const FrameLayout& f = kFrames[i];
        frames[i].Build(w, h, f.width, f.height, f.x, f.y, 0.0f, kFrameColor);
    }

    float x, y;
    // The cursor may already rest on a button, so a move is simulated to highlight it at once.
    // This must follow the building of the menu bar, arrows and frames, which the handler uses.
    if (GetCursorClientPos(&x, &y)) OnMouseMove(x, y, 0);

    if (m_tankScene && *m_tankScene) (*m_tankScene)->OnSceneChange(SceneEncyclopedia, 1, 0);
    return 1;
}

void CEncyclopediaScene::Release() {}

void CEncyclopediaScene::Update() { menuBar.Update(GetFrameTime()); }

void CEncyclopediaScene::Render(IDirect3DDevice8* device) {
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    // Bands and outlines are drawn without a texture. The textured parts after them are grouped by
    // sheet, so a part moved to another group would show the wrong picture.
    device->SetTexture(0, nullptr);
    bands.Draw(device);
    for (CRectOutline& frame : frames) frame.Draw(device);

    device->SetTexture(0, *sheets[kSheet02]);
    nameLabel.Draw(device);

    device->SetTexture(0, *sheets[kSheet05]);
    for (PageArrowSprites& a : arrows) a.caption.Draw(device);
    picture.Draw(device);
    namePlate.Draw(device);

    device->SetTexture(0, *sheets[kSheet00]);
    for (PageArrowSprites& a : arrows) a.arrow.Draw(device);
    title.Draw(device);
    menuBar.Draw(device, *sheets[kSheet00]);

    if (m_glyphText) m_glyphText->Draw(device);

    // Drawn last so that the HUD lies over the page.
    if (m_tankScene && *m_tankScene) (*m_tankScene)->RenderHud(device);
}

// Pages turn on the press, so the release has nothing to do.
void CEncyclopediaScene::OnLButtonUp(float, float, DWORD) {}

void CEncyclopediaScene::OnMouseMove(float x, float y, DWORD) {
    menuBar.Hover(x, y, GetFrameTime());
    for (int i = 0; i < 2; ++i) {
        const int hovered = frames[kFirstArrowFrame + i].Hover(x, y, m_sound) ? 1 : 0;
        // Set on every move for both arrows, so this also takes the pressed colour off once the
        // cursor leaves.
        SetArrowColor(i, g_pageArrowColors[hovered]);
    }
}

void CEncyclopediaScene::OnLButtonDown(float x, float y, DWORD) {
    for (int i = 0; i < 2; ++i) {
        if (!frames[kFirstArrowFrame + i].Click(x, y, m_sound)) continue;
        SetArrowColor(i, kArrowPressedColor);
        // Adding kPageCount keeps the value positive, since % keeps the sign in C++: from page 0
        // back is (0 - 1 + 11) % 11 = 10, and from page 10 forward is 22 % 11 = 0.
        page = (page + kPageSteps[i] + kPageCount) % kPageCount;
        ShowPage(page);
        picture.SetSelected(page);
        namePlate.SetSelected(page);
        nameLabel.SetSelected(page);
    }

    int next = 0;
    if (TakeMenuBarChoice(menuBar.GetSelected(), m_playState, &next)) {
        m_nextId = next;
        m_finished = 1;
    }
}

void CEncyclopediaScene::ShowPage(int shown) {
    // The range check guards the index into the description lines; without a glyph text the page
    // simply has no description.
    if (!m_glyphText || shown < 0 || shown >= kPageCount) return;
    D3DXVECTOR2 positions[kLinesPerPage];
    // Ten lines, 26 apart, run from y 93 to 327, inside the first frame, which spans 70 to 410.
    for (int i = 0; i < kLinesPerPage; ++i) positions[i] = D3DXVECTOR2(240.0f, 93.0f + 26.0f * (float)i);
    // Each page owns ten consecutive entries, so page 3 starts at entry 30 and shorter texts still
    // need all ten.
    m_glyphText->Build(m_screenWidth, m_screenHeight, positions, &g_speciesDescriptionLines[shown * kLinesPerPage],
                       kLinesPerPage, kTextColor, kTextScale);
}

// Arrow and caption are separate sprites on different sheets; going through here keeps their
// colours equal.
void CEncyclopediaScene::SetArrowColor(int arrow, DWORD color) {
    arrows[arrow].arrow.SetColor(color);
    arrows[arrow].caption.SetColor(color);
}
