// Transform math: look-at, turns, scale, the matrix setters, and the trig
// tables and constants.
#include <gtest/gtest.h>

#include <cmath>

#include "media/transform.h"

namespace {

// Looks at three columns only, so nothing here notices a change in the fourth. Rows 0, 1 and 2
// hold the right, up and forward axes, and row 3 the translation.
void ExpectRow(const D3DXMATRIX& m, int row, float x, float y, float z) {
    EXPECT_NEAR(m.m[row][0], x, 1e-5f);
    EXPECT_NEAR(m.m[row][1], y, 1e-5f);
    EXPECT_NEAR(m.m[row][2], z, 1e-5f);
}

TEST(Media2dTransform, LookAtFallsBackAndIgnoresNearTargets) {
    CTransform t;
    t.SetPosition(1, 2, 3);
    D3DXMATRIX before = t.rotation;
    // As a float, 3.0000001 rounds to 3, so the target equals the position and gives no direction
    // to normalise. The rotation has to stay bit for bit the same.
    t.LookAt(D3DXVECTOR3(1, 2, 3.0000001f), D3DXVECTOR3(0, 1, 0));
    EXPECT_EQ(t.rotation, before);

    // Up hint parallel to the view: world Y takes its place.
    t.LookAt(D3DXVECTOR3(11, 2, 3), D3DXVECTOR3(1, 0, 0));
    ExpectRow(t.rotation, 2, 1, 0, 0);
    ExpectRow(t.rotation, 1, 0, 1, 0);
    // With up (0, 1, 0) and forward (1, 0, 0) the cross product is (0, 0, -1). The opposite order
    // would mirror the axes.
    ExpectRow(t.rotation, 0, 0, 0, -1);  // right = up x forward

    // Looking straight down with a vertical hint: world Z.
    t.LookAt(D3DXVECTOR3(1, -5, 3), D3DXVECTOR3(0, 1, 0));
    ExpectRow(t.rotation, 2, 0, -1, 0);
    ExpectRow(t.rotation, 1, 0, 0, 1);
    // LookAt writes the rotation only. The angle and scale totals follow the Rotate and Scale
    // calls, so they can't tell where a look-at points.
    EXPECT_EQ(t.angles.x, 0.0f);
    EXPECT_EQ(t.scale, 1.0f);
}

TEST(Media2dTransform, TurnYTurnsAboutTheWorldVertical) {
    CTransform a, b;
    a.RotateX(0.5f), b.RotateX(0.5f);
    a.RotateY(0.7f);
    b.TurnY(0.7f);
    EXPECT_NE(a.rotation, b.rotation);
    // TurnY keeps the pitched forward axis' height; RotateY turns about the
    // pitched up axis and lowers it.
    EXPECT_NEAR(b.rotation._32, -std::sin(0.5f), 1e-5f);
    // The pitch gives -sin(0.5), about -0.479. RotateY also multiplies it by cos(0.7), which
    // leaves about -0.367.
    EXPECT_NEAR(a.rotation._32, -std::cos(0.7f) * std::sin(0.5f), 1e-5f);
    // Both kinds of turn add to the same total although the matrices differ, so the angles alone
    // can't rebuild the rotation.
    EXPECT_NEAR(a.angles.y, 0.7f, 1e-6f);
    EXPECT_NEAR(b.angles.y, 0.7f, 1e-6f);
}

TEST(Media2dTransform, ScaleStretchesMovesAndSurvivesTheView) {
    CTransform t;
    t.Scale(2.0f);
    t.MoveForward(1.0f);
    // The scale lives in the rotation's rows: the forward axis has length 2, and a step of 1
    // covers 2 units.
    EXPECT_FLOAT_EQ(t.position.z, 2.0f);
    EXPECT_FLOAT_EQ(t.scale, 2.0f);

    D3DXMATRIX view, product;
    ViewFromWorld(&view, t.GetWorldMatrix());
    D3DXMatrixMultiply(&product, t.GetWorldMatrix(), &view);
    // The view carries the scale a second time, 2 * 2 = 4, where a true inverse would give 1. Only
    // unscaled transforms, like the one below, come back to the identity.
    EXPECT_NEAR(product._11, 4.0f, 1e-5f);  // the scale is not undone

    CTransform r;
    r.RotateY(0.3f);
    r.RotateX(-0.2f);
    r.SetPosition(4, 5, 6);
    ViewFromWorld(&view, r.GetWorldMatrix());
    D3DXMatrixMultiply(&product, r.GetWorldMatrix(), &view);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
}

TEST(Media2dTransform, MatrixSettersKeepTotalsAndResetClearsThem) {
    CTransform t;
    t.RotateZ(0.25f);
    t.Scale(3.0f);
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 7, 8, 9);
    t.SetFromMatrix(m);
    // The translation goes into position and must not stay in row 3 as well, or it would count
    // twice.
    ExpectRow(t.rotation, 3, 0, 0, 0);
    EXPECT_FLOAT_EQ(t.position.y, 8.0f);
    t.ApplyMatrix(m);
    EXPECT_FLOAT_EQ(t.position.x, 14.0f);
    EXPECT_FLOAT_EQ(t.angles.z, 0.25f);
    EXPECT_FLOAT_EQ(t.scale, 3.0f);
    t.Reset();
    EXPECT_EQ(t.angles.z, 0.0f);
    EXPECT_EQ(t.scale, 1.0f);
    EXPECT_EQ(t.rotation, g_identity);
}

struct CountingTransform : CTransform {
    int calls = 0;
    void SetPosition(float x, float y, float z) override {
        ++calls;
        CTransform::SetPosition(x, y, z);
    }
};

TEST(Media2dTransform, TranslateByBypassesSetPosition) {
    CountingTransform t;
    t.SetPosition(1, 1, 1);
    // Writes position directly, so an override of SetPosition doesn't hear of the move. The single
    // call counted is the explicit one above.
    t.TranslateBy(0.5f, -1, 2);
    EXPECT_EQ(t.calls, 1);
    EXPECT_EQ(t.position, D3DXVECTOR3(1.5f, 0, 3));
}

TEST(Media2dTransform, TablesAndConstants) {
    BuildTrigTables();
    // Entries are pi/16 apart: index 8 is a quarter turn and index 16 a half turn.
    EXPECT_NEAR(g_sinTable[8], 1.0f, 1e-6f);
    EXPECT_NEAR(g_sinTable[16], 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(g_sinTable[1], (float)std::sin((double)0.1963495f));
    EXPECT_EQ(g_mirrorZ._33, -1.0f);
    EXPECT_EQ(g_mirrorZ._11, 1.0f);
    EXPECT_EQ(g_zeroVector, D3DXVECTOR3(0, 0, 0));
}

}  // namespace
