// D3DX math against hand-computed values (row vectors, left-handed).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx8.h"

namespace {

const float kPi = 3.14159265f;

void ExpectVec(const D3DXVECTOR3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), eps) << "element " << r << "," << c;
}

D3DXVECTOR3 Coord(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &p, &m);
    return out;
}

TEST(D3dx8Math, RotationsAreLeftHanded) {
    D3DXMATRIX m;
    D3DXMatrixRotationY(&m, kPi / 2);  // +z turns towards +x
    ExpectVec(Coord(D3DXVECTOR3(0, 0, 1), m), 1, 0, 0);
    ExpectVec(Coord(D3DXVECTOR3(1, 0, 0), m), 0, 0, -1);
    D3DXMatrixRotationX(&m, kPi / 2);  // +y turns towards +z
    ExpectVec(Coord(D3DXVECTOR3(0, 1, 0), m), 0, 0, 1);
    ExpectVec(Coord(D3DXVECTOR3(0, 0, 1), m), 0, -1, 0);
    D3DXMatrixRotationZ(&m, kPi / 2);  // +x turns towards +y
    ExpectVec(Coord(D3DXVECTOR3(1, 0, 0), m), 0, 1, 0);

    // An axis rotation about a main axis is that axis' rotation, also for an
    // axis that is not of unit length.
    D3DXMATRIX axis, y;
    D3DXVECTOR3 up(0, 3, 0);
    D3DXMatrixRotationAxis(&axis, &up, 0.7f);
    D3DXMatrixRotationY(&y, 0.7f);
    ExpectMatrixNear(axis, y);
    // About (1, 1, 0) by 180 degrees x and y swap.
    D3DXVECTOR3 diag(1, 1, 0);
    D3DXMatrixRotationAxis(&axis, &diag, kPi);
    ExpectVec(Coord(D3DXVECTOR3(1, 0, 0), axis), 0, 1, 0);
    ExpectVec(Coord(D3DXVECTOR3(0, 0, 1), axis), 0, 0, -1);

    // Yaw-pitch-roll is roll, then pitch, then yaw.
    D3DXMATRIX ypr, rz, rx, ry, expect;
    D3DXMatrixRotationYawPitchRoll(&ypr, 0.3f, -0.4f, 1.2f);
    D3DXMatrixRotationZ(&rz, 1.2f);
    D3DXMatrixRotationX(&rx, -0.4f);
    D3DXMatrixRotationY(&ry, 0.3f);
    expect = rz * rx * ry;
    ExpectMatrixNear(ypr, expect);

    // The quaternion of an axis rotation gives the same matrix.
    D3DXQUATERNION q;
    D3DXVECTOR3 axisV(0.2f, -1.0f, 0.5f);
    D3DXQuaternionRotationAxis(&q, &axisV, 0.9f);
    D3DXMATRIX fromQ, fromAxis;
    D3DXMatrixRotationQuaternion(&fromQ, &q);
    D3DXMatrixRotationAxis(&fromAxis, &axisV, 0.9f);
    ExpectMatrixNear(fromQ, fromAxis);
}

TEST(D3dx8Math, MultiplyAppliesLeftFirst) {
    D3DXMATRIX s, t, st, ts;
    D3DXMatrixScaling(&s, 2, 2, 2);
    D3DXMatrixTranslation(&t, 1, 0, 0);
    D3DXMatrixMultiply(&st, &s, &t);
    D3DXMatrixMultiply(&ts, &t, &s);
    ExpectVec(Coord(D3DXVECTOR3(1, 0, 0), st), 3, 0, 0);
    ExpectVec(Coord(D3DXVECTOR3(1, 0, 0), ts), 4, 0, 0);
    // In place, aliasing the output.
    D3DXMatrixMultiply(&s, &s, &t);
    ExpectMatrixNear(s, st);

    D3DXMATRIX tr;
    D3DXMatrixTranspose(&tr, &t);
    EXPECT_EQ(tr(0, 3), 1.0f);
    EXPECT_EQ(tr(3, 0), 0.0f);

    D3DXVECTOR3 n;
    D3DXVECTOR3 v(1, 0, 0);
    D3DXVec3TransformNormal(&n, &v, &st);  // no translation for normals
    ExpectVec(n, 2, 0, 0);
}

TEST(D3dx8Math, PerspectiveFovMapsDepthToZeroOne) {
    D3DXMATRIX p;
    D3DXMatrixPerspectiveFovLH(&p, kPi / 2, 2.0f, 1.0f, 101.0f);
    D3DXMATRIX expect(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0);
    ExpectMatrixNear(p, expect);
    ExpectVec(Coord(D3DXVECTOR3(0, 0, 1), p), 0, 0, 0);
    ExpectVec(Coord(D3DXVECTOR3(0, 0, 101), p), 0, 0, 1);
    // The top edge of the view at distance 10 maps to y = 1, the right edge to x = 1.
    ExpectVec(Coord(D3DXVECTOR3(20, 10, 10), p), 1, 1, 1.01f - 1.01f / 10);

    D3DXMATRIX o;
    D3DXMatrixOrthoLH(&o, 4, 2, 1, 3);
    ExpectVec(Coord(D3DXVECTOR3(2, 1, 1), o), 1, 1, 0);
    ExpectVec(Coord(D3DXVECTOR3(-2, -1, 3), o), -1, -1, 1);
}

TEST(D3dx8Math, LookAtBuildsTheViewMatrix) {
    D3DXMATRIX v;
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&v, &eye, &at, &up);
    D3DXMATRIX expect;
    D3DXMatrixTranslation(&expect, 0, 0, 5);
    ExpectMatrixNear(v, expect);

    // Looking from +x towards the origin: world +z appears on the right.
    eye = D3DXVECTOR3(5, 0, 0);
    D3DXMatrixLookAtLH(&v, &eye, &at, &up);
    ExpectVec(Coord(D3DXVECTOR3(0, 0, 0), v), 0, 0, 5);
    ExpectVec(Coord(D3DXVECTOR3(0, 0, 1), v), 1, 0, 5);
    ExpectVec(Coord(D3DXVECTOR3(0, 1, 0), v), 0, 1, 5);
}

TEST(D3dx8Math, InverseUndoesAndRejectsSingular) {
    D3DXMATRIX a, b, c, m, inv, prod, id;
    D3DXMatrixRotationYawPitchRoll(&a, 0.3f, 1.1f, -0.7f);
    D3DXMatrixScaling(&b, 2, 3, 0.5f);
    D3DXMatrixTranslation(&c, 1, -2, 3);
    m = b * a * c;
    float det = 0;
    ASSERT_NE(D3DXMatrixInverse(&inv, &det, &m), nullptr);
    EXPECT_NEAR(det, 3.0f, 1e-4f);
    D3DXMatrixMultiply(&prod, &m, &inv);
    ExpectMatrixNear(prod, *D3DXMatrixIdentity(&id), 1e-5f);
    ExpectVec(Coord(Coord(D3DXVECTOR3(4, 5, 6), m), inv), 4, 5, 6);

    D3DXMATRIX singular;
    D3DXMatrixScaling(&singular, 1, 0, 1);
    D3DXMATRIX untouched = id;
    EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &singular), nullptr);
    EXPECT_EQ(det, 0.0f);
    ExpectMatrixNear(untouched, id);
}

TEST(D3dx8Math, VectorHelpers) {
    D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), z;
    D3DXVec3Cross(&z, &x, &y);
    ExpectVec(z, 0, 0, 1);
    EXPECT_FLOAT_EQ(D3DXVec3Dot(&x, &y), 0.0f);
    D3DXVECTOR3 v(3, 4, 0), n;
    EXPECT_FLOAT_EQ(D3DXVec3Length(&v), 5.0f);
    D3DXVec3Normalize(&n, &v);
    ExpectVec(n, 0.6f, 0.8f, 0);
    D3DXVECTOR3 zero(0, 0, 0);
    D3DXVec3Normalize(&n, &zero);  // no NaN from a zero vector
    ExpectVec(n, 0, 0, 0);
    D3DXVec3Lerp(&n, &x, &v, 0.5f);
    ExpectVec(n, 2, 2, 0);
    D3DXVECTOR3 sum = x + y * 2.0f - v / 2.0f;
    ExpectVec(sum, -0.5f, 0, 0);

    D3DXCOLOR c(0x80FF4000u);
    EXPECT_NEAR(c.r, 1.0f, 1e-6f);
    EXPECT_NEAR(c.g, 64 / 255.0f, 1e-6f);
    EXPECT_EQ(static_cast<DWORD>(c), 0x80FF4000u);
}

}  // namespace
