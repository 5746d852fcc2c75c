// The camera: its projection and the view from its position.
#include <gtest/gtest.h>

#include "media/camera.h"
#include "media/transform.h"

namespace {

TEST(Media2dCamera, ProjectionAndView) {
    CCamera c;
    EXPECT_EQ(c.view, g_identity);
    c.SetProjection(640, 480, 3.14159265f / 6);
    D3DXMATRIX expected;
    D3DXMatrixPerspectiveFovLH(&expected, 3.14159265f / 6, 640.0f / 480.0f, 0.1f, 10000.0f);
    EXPECT_EQ(*c.GetProjectionMatrix(), expected);
    c.SetPosition(0, 3, -10);
    c.UpdateView();
    // The view moves the world opposite to the camera, so position (0, 3, -10) ends up negated in
    // the translation row: _42 is -3 and _43 is 10.
    EXPECT_FLOAT_EQ(c.GetViewMatrix()->_42, -3.0f);
    EXPECT_FLOAT_EQ(c.GetViewMatrix()->_43, 10.0f);
}

}  // namespace
