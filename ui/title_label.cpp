/*
 * Draws one title picture chosen at build time, while the label's own transform holds a separately
 * given position until MoveTo brings both to one point.
 */
#include "ui/title_label.h"

#include "ui/sheet_layout.h"

namespace {

constexpr DWORD kTitleColor = 0xff646464;

}  // namespace

CTitleLabel::CTitleLabel() {}

int CTitleLabel::Build(float screenWidth, float screenHeight, const D3DXVECTOR3& p, int image) {
    Reset();
    // At 1280x960 a point (10, 20) is stored as (20, 40); z is not scaled.
    position = D3DXVECTOR3(p.x * screenWidth / 640.0f, p.y * screenHeight / 480.0f, p.z);
    const sheet_layout::SheetRect r = sheet_layout::TitleImage(image);
    const SpriteLayoutRecord layout = {(float)r.x, (float)r.y, (float)r.w, (float)r.h, 144.0f, 20.0f,
                                       0.0f,       0.0f,       0.0f};
    title.Init(screenWidth, screenHeight, layout, kTitleColor, 511.0f, 511.0f);
    return 1;
}

void CTitleLabel::Draw(IDirect3DDevice8* device) { title.Draw(device); }

void CTitleLabel::MoveTo(float x, float y, float z) {
    SetPosition(x, y, z);
    title.MoveTo(x, y, z);
}
