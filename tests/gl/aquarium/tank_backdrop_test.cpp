// The tank's backdrop and overlays drawn on a real device with the generated
// media and the tank scene's states, probed in the back buffer, then drawn
// again after a simulated device loss that released and restored everything
// through the managers.
#include <gtest/gtest.h>

#include "aquarium/tank_backdrop.h"
#include "platform/d3d8.h"
#include "tests/support/world_draw.h"

namespace {

// Each test runs two rounds, with LoseDevice and the RestoreDevice calls only after the first, so
// the second repeats the same probes on restored resources. Drawing happens between Prepare and
// Finish, with the render states set by the test itself. What a round switches, the background or
// the light's visibility, is switched back before the loss, so both rounds start alike.
TEST_F(WorldDraw, BackgroundGradientAndPicture) {
    CBackground bg;
    ASSERT_EQ(bg.Load(device, data.c_str(), kWidth, kHeight, &textures, &buffers, 5), 1);
    bg.SetBackground(5);
    for (int round = 0; round < 2; ++round) {
        Prepare();
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        bg.Draw(device);
        // Local y 1.05 (world 0.69) is 0xff07abf1, local 0 (world -0.36) 0xff103a57.
        ExpectNear(AtWorld(0, 0.6f, 0.5f), 8, 161, 228, 14, "near the top");
        // World -0.3 is local 0.06, about 6 percent of the way up the gradient: green 58 + 0.057 *
        // 113 gives 64, blue 87 + 0.057 * 154 gives 96.
        ExpectNear(AtWorld(-0.3f, -0.3f, 0.5f), 15, 64, 96, 14, "near the bottom");
        EXPECT_EQ(AtWorld(0, -0.5f, 0.5f), kBlack) << "below the backdrop";
        Finish();

        bg.SetBackground(0);
        Prepare();
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        bg.Draw(device);
        DWORD picture = AtWorld(0, 0.2f, 0.5f);
        EXPECT_NE(picture, kBlack);
        EXPECT_GT(CountLit(0, 0, kWidth - 1, kHeight / 2), kWidth * kHeight / 2 - 10);
        Finish();
        bg.SetBackground(5);
        if (round == 0) {
            // Background 5 is selected during the loss, yet the next round draws picture 0 too, so
            // the restore must bring back both.
            LoseDevice();
            bg.RestoreDevice(device);
        }
    }
}

TEST_F(WorldDraw, LightOverlayTintsWhileShownMurkAndAlgaeNever) {
    CLightOverlay light;
    CMurkOverlay murk;
    CAlgaeOverlay algae;
    ASSERT_EQ(light.Load(device, &buffers, kWidth, kHeight, 1, 0xff000070), 1);
    ASSERT_EQ(murk.Load(device, &buffers, kWidth, kHeight, 1.0f), 1);
    ASSERT_EQ(algae.Load(device, data.c_str(), &textures, &buffers, 1.0f), 1);
    for (int round = 0; round < 2; ++round) {
        Prepare();
        // The tank scene's last passes: murk, light (additive), algae.
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        // This blend gives source + target * (1 - source), so a black murk leaves the target
        // unchanged.
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
        murk.Draw(device);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        light.Draw(device);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        // Algae is blended over the light, so any visible cover would pull the blue below the
        // values expected next.
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        algae.Draw(device);
        ExpectNear(At(kWidth / 2, 0), 0, 0, 0x70, 3, "top");
        // The light fades linearly from blue 0x70 at the top to 0 at the bottom, so halfway down
        // it is 0x38.
        ExpectNear(At(kWidth / 2, kHeight / 2), 0, 0, 0x38, 4, "middle");
        ExpectNear(At(kWidth - 1, kHeight - 1), 0, 0, 0, 3, "bottom");
        Finish();

        light.SetShown(0);
        Prepare();
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        // Purely additive over black, so whatever colour any of the three still gave would show up
        // as lit pixels.
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        light.Draw(device);
        murk.Draw(device);
        algae.Draw(device);
        EXPECT_EQ(CountLit(0, 0, kWidth - 1, kHeight - 1), 0);
        Finish();
        light.SetShown(1);
        if (round == 0) {
            LoseDevice();
            light.RestoreDevice(device, kWidth, kHeight);
            murk.RestoreDevice(device, kWidth, kHeight);
            algae.RestoreDevice(device);
        }
    }
}

}  // namespace
