/*
 * Draws a rock as a coloured frame with a picture on top and lets the pointer drag it.
 * LoadRockIconTextures fills the shared table of handles that the picture draws from; Init then
 * places the piece from layout units, while the dragging and hit calls work in screen pixels.
 * Frame and picture each keep their own position, so DragTo moves both and also piecePosition,
 * which HitTest and GetPosition read. A drag runs BeginDrag, DragTo for each pointer move,
 * EndDrag.
 */
#include "ui/rock_drag_icon.h"

#include <cstdio>
#include <cstring>

#include "media/sound_set.h"

// Handles point to texture pointers. Starting at g_emptyTexture gives Draw something valid to
// dereference before loading.
TextureHandle g_rockIconTextures[kRockKindCount] = {&g_emptyTexture, &g_emptyTexture, &g_emptyTexture};

const float g_rockIconSizes[kRockKindCount][2] = {{198.0f, 80.0f}, {66.0f, 80.0f}, {66.0f, 80.0f}};

namespace {

const char* const kRockIconNames[kRockKindCount] = {"lb_1.dds", "lb_2.dds", "lb_3.dds"};

constexpr DWORD kFrameEnabled = 0xfff3bb79;
constexpr DWORD kFrameDisabled = 0xff808080;
constexpr DWORD kPictureEnabled = 0xffffffff;
constexpr DWORD kPictureDisabled = 0xff000000;

// The pictures fill their square but for a thin border that bleeds under
// linear filtering.
constexpr float kULeft = 1.5f / 511.0f;
constexpr float kURight = 509.5f / 511.0f;
constexpr float kVTop = 0.0f;
constexpr float kVBottom = 509.5f / 511.0f;

}  // namespace

// Stops at the first failure: kinds already loaded keep their new handles, the others the ones
// they had.
int LoadRockIconTextures(IDirect3DDevice8* device, const char* dataFolder, CTextureManager* manager) {
    char folder[260];
    // The subfolder is appended directly, so dataFolder must end with a separator.
    int n = std::snprintf(folder, sizeof(folder), "%s%s", dataFolder, "rock\\");
    // snprintf returns the length the whole path needs; 260 or more means it was cut, and a cut
    // path is refused.
    if (n < 0 || n >= (int)sizeof(folder)) return 0;
    manager->SetFolder(folder);
    for (int kind = 0; kind < kRockKindCount; ++kind) {
        TextureHandle handle = manager->GetTexture(device, kRockIconNames[kind], 1);
        if (!handle) return 0;
        g_rockIconTextures[kind] = handle;
    }
    return 1;
}

CRockIconQuad::CRockIconQuad() : kind(0), depth(0.0f) {
    std::memset(corners, 0, sizeof(corners));
    std::memset(vertices, 0, sizeof(vertices));
    size[0] = size[1] = 0.0f;
    position[0] = position[1] = 0.0f;
}

// newKind indexes the size table here and the texture table in Draw without a check, so it must be
// from 0 to kRockKindCount - 1.
void CRockIconQuad::Build(float screenWidth, float screenHeight, float x, float y, float z, int newKind) {
    const float r = screenWidth / 640.0f;
    const float s = screenHeight / 480.0f;
    const float w = g_rockIconSizes[newKind][0];
    const float h = g_rockIconSizes[newKind][1];
    for (int i = 0; i < 4; ++i) {
        // i % 2 selects the right side and i / 2 the bottom. At 1280x960, kind 1 has its last
        // corner at (132, 160).
        corners[i][0] = w * r * (float)(i % 2);
        corners[i][1] = h * s * (float)(i / 2);
        ScreenVertex& v = vertices[i];
        v.z = z;
        v.rhw = 1.0f;
        v.diffuse = kPictureEnabled;
        v.u = (i % 2) ? kURight : kULeft;
        v.v = (i / 2) ? kVBottom : kVTop;
    }
    depth = z;
    // Needs the corner offsets from the loop above and takes pixels, hence the scaling here.
    MoveTo(x * r, y * s);
    size[0] = w;
    size[1] = h;
    kind = newKind;
}

void CRockIconQuad::Draw(IDirect3DDevice8* device) {
    device->SetTexture(0, *g_rockIconTextures[kind]);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex));
}

void CRockIconQuad::MoveTo(float x, float y) {
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = x + corners[i][0];
        vertices[i].y = y + corners[i][1];
    }
    position[0] = x;
    position[1] = y;
}

void CRockIconQuad::SetColor(DWORD color) {
    for (ScreenVertex& v : vertices) v.diffuse = color;
}

void CRockIconQuad::GetSize(float* w, float* h) const {
    *w = size[0];
    *h = size[1];
}

CRockDragIcon::CRockDragIcon() : enabled(1) {
    pieceSize[0] = pieceSize[1] = 0.0f;
    grabOffset[0] = grabOffset[1] = 0.0f;
    piecePosition[0] = piecePosition[1] = piecePosition[2] = 0.0f;
}

void CRockDragIcon::Init(float screenWidth, float screenHeight, float x, float y, float z, int kind) {
    // The frame is drawn untextured: only its size and place matter.
    const SpriteLayoutRecord frame = {0.0f, 0.0f, g_rockIconSizes[kind][0], g_rockIconSizes[kind][1], x, y, z,
                                      0.0f, 0.0f};
    CFadeSprite::Init(screenWidth, screenHeight, frame, kFrameEnabled, 0.0f, 0);
    icon.Build(screenWidth, screenHeight, x, y, z, kind);
    float w, h;
    icon.GetSize(&w, &h);
    // Kept in pixels because HitTest compares it with the pointer's screen position.
    pieceSize[0] = w * screenWidth / 640.0f;
    pieceSize[1] = h * screenHeight / 480.0f;
    D3DXVECTOR3 p;
    // Qualified because this class's own GetPosition, with three float pointers, hides the
    // inherited one.
    CTransform::GetPosition(&p);
    piecePosition[0] = p.x;
    piecePosition[1] = p.y;
    piecePosition[2] = p.z;
    grabOffset[0] = grabOffset[1] = 0.0f;
    // Comes last because it recolours the frame and the picture built above.
    SetEnabled(1);
}

void CRockDragIcon::Update(DWORD now) { CFadeSprite::Update(now); }

void CRockDragIcon::Draw(IDirect3DDevice8* device) {
    // The frame needs no texture bound; icon.Draw then binds the rock's picture and leaves it
    // bound.
    device->SetTexture(0, nullptr);
    CFadeSprite::Draw(device);
    icon.Draw(device);
}

// Remembers where the piece was gripped so it does not jump: at (100, 50) and gripped at (110,
// 70), the offset is (10, 20), and DragTo(200, 90) puts it at (190, 70).
void CRockDragIcon::BeginDrag(float x, float y) {
    grabOffset[0] = x - piecePosition[0];
    grabOffset[1] = y - piecePosition[1];
}

// The piece stays where it was dropped. With a zero offset, a DragTo without BeginDrag would put
// its top-left corner at the pointer.
void CRockDragIcon::EndDrag() { grabOffset[0] = grabOffset[1] = 0.0f; }

void CRockDragIcon::DragTo(float x, float y) {
    const float px = x - grabOffset[0];
    const float py = y - grabOffset[1];
    CSprite::MoveTo(px, py, 0.0f);
    icon.MoveTo(px, py);
    piecePosition[0] = px;
    piecePosition[1] = py;
}

bool CRockDragIcon::HitTest(float x, float y, CSoundSet* sound) {
    const bool inside = piecePosition[0] <= x && x <= piecePosition[0] + pieceSize[0] && piecePosition[1] <= y &&
                        y <= piecePosition[1] + pieceSize[1];
    if (!inside) return false;
    // A disabled piece under the pointer plays Refuse and reports a miss, so callers see no hit to
    // start a drag from.
    if (enabled) return true;
    if (sound) sound->PlayEffect(SoundEffect::Refuse, 0);
    return false;
}

void CRockDragIcon::SetEnabled(int flag) {
    enabled = flag;
    SetColorKeepFade(flag ? kFrameEnabled : kFrameDisabled);
    // Resets the frame's fade, so Show has to come after SetEnabled for the frame to fade in.
    SetPhase(0.0f);
    icon.SetColor(flag ? kPictureEnabled : kPictureDisabled);
}

// Only the frame fades; Draw draws the picture whatever the phase.
void CRockDragIcon::Show(DWORD now) { FadeIn(now); }

void CRockDragIcon::Hide(DWORD now) { FadeOut(now, 0); }

void CRockDragIcon::GetPosition(float* x, float* y, float* z) const {
    *x = piecePosition[0];
    *y = piecePosition[1];
    *z = piecePosition[2];
}

void CRockDragIcon::GetSize(float* w, float* h) const {
    *w = pieceSize[0];
    *h = pieceSize[1];
}
