// The fade overlay drawn on a real device over the whole screen, whatever
// the depth test.
#include <gtest/gtest.h>

#include <vector>

#include "media/fade_overlay.h"
#include "platform/d3d8.h"
#include "tests/support/media2d_draw.h"

namespace {

// Clears a 640 x 480 target to blue and the depth buffer to 0, then draws a half-transparent red
// overlay with blending and a depth test on. Two opposite corners and the centre are read back, so
// a quad that stops short or is rejected by depth shows up as unblended blue.
TEST(Media2dDraw, FadeOverlayCoversTheScreenWithoutDepthTest) {
    Draw2d d(640, 480);
    ASSERT_NE(d.device(), nullptr);
    CFadeOverlay overlay;
    overlay.Init(640, 480, 0x80FF0000, 1.0f, 0, 0);
    d.device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 0.0f, 0);
    d.device()->BeginScene();
    d.States();
    d.device()->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d.device()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.device()->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d.device()->SetRenderState(D3DRS_ZENABLE, TRUE);
    d.device()->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);  // z 0 against a depth of 0 would fail
    d.device()->SetVertexShader(SCREEN_VERTEX_FVF);
    d.device()->SetTexture(0, nullptr);
    overlay.Draw(d.device());
    std::vector<uint32_t> p = d.End();
    const int points[3][2] = {{0, 0}, {639, 479}, {320, 240}};
    for (const auto& pt : points) {
        uint32_t c = d.At(p, pt[0], pt[1]);
        // Alpha 0x80 is 128/255: red becomes 255 x 128/255 = 128, and blue keeps 255 x 127/255 =
        // 127.
        EXPECT_NEAR((int)((c >> 16) & 0xFF), 128, 2);
        EXPECT_NEAR((int)(c & 0xFF), 127, 2);
    }
}

}  // namespace
