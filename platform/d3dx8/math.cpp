// D3DX math: row-vector matrices (p x M), left-handed coordinates.
#include <cmath>

#include "platform/d3dx8.h"

// Supplies the vector, matrix, quaternion and plane arithmetic as stateless functions that write
// through their first argument and return that pointer, so calls can be nested. Transforms,
// products and transposes build their result in a local before storing it, so the output may be
// one of the inputs; this operator and the yaw-pitch-roll builder depend on that. In a product a x
// b the transform a acts first, and the rotation, view, projection and quaternion code all keep to
// that order. Normalizing something of zero length gives zeros, which the axis, look-at and plane
// builders inherit, while the inverse and the line intersection signal failure by returning null.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& mat) {
    D3DXMatrixMultiply(this, this, &mat);
    return *this;
}

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
    FLOAT len = D3DXVec2Length(v);
    // Written as a greater-than test so that a NaN length also takes the zero branch. For (3, 4)
    // the length is 5 and the result is (0.6, 0.8).
    if (len > 0.0f) {
        *out = D3DXVECTOR2(v->x / len, v->y / len);
    } else {
        *out = D3DXVECTOR2(0.0f, 0.0f);
    }
    return out;
}

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    // The components go into a local because each one reads two components of both inputs;
    // D3DXMatrixLookAtLH and D3DXPlaneFromPoints feed in edges and axes whose order fixes the
    // sign. X cross Y gives +Z, and swapping the operands negates it.
    D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = r;
    return out;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(a->x + b->x, a->y + b->y, a->z + b->z);
    return out;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(a->x - b->x, a->y - b->y, a->z - b->z);
    return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, FLOAT s) {
    *out = D3DXVECTOR3(v->x * s, v->y * s, v->z * s);
    return out;
}

// The factor is not clamped, so values outside 0 to 1 extrapolate along the line. From 2 to 10
// with s = 0.25 a component becomes 2 + 0.25 * 8 = 4.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, FLOAT s) {
    *out = D3DXVECTOR3(a->x + s * (b->x - a->x), a->y + s * (b->y - a->y), a->z + s * (b->z - a->z));
    return out;
}

// Works per component, so the result may equal neither input; run over a point set together with
// D3DXVec3Maximize it yields a bounding box. std::fmin returns the other operand when one is NaN,
// so a single bad coordinate does not spread.
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(std::fmin(a->x, b->x), std::fmin(a->y, b->y), std::fmin(a->z, b->z));
    return out;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(std::fmax(a->x, b->x), std::fmax(a->y, b->y), std::fmax(a->z, b->z));
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    FLOAT len = D3DXVec3Length(v);
    // Zero and NaN lengths both end in the zero vector, so callers that build axes from degenerate
    // input get zeros instead of a division by zero.
    if (len > 0.0f) {
        *out = D3DXVECTOR3(v->x / len, v->y / len, v->z / len);
    } else {
        *out = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
    return out;
}

// Treats the input as a point with w = 1, which is why row 3, the translation, is added unscaled.
// The resulting w is kept for the caller; D3DXVec3TransformCoord is the variant that divides by
// it.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    // Copied first so that the sums below do not depend on the input storage once writing starts.
    const FLOAT x = v->x, y = v->y, z = v->z;
    D3DXVECTOR4 r;
    r.x = x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0] + m->m[3][0];
    r.y = x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1] + m->m[3][1];
    r.z = x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2] + m->m[3][2];
    r.w = x * m->m[0][3] + y * m->m[1][3] + z * m->m[2][3] + m->m[3][3];
    *out = r;
    return out;
}

// Transforms a point and projects it back to w = 1. With a perspective matrix w equals the
// view-space z, so this performs the perspective divide; with an affine matrix w stays 1 and the
// division is skipped.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    // A point at infinity (w = 0) is returned undivided rather than as NaN.
    if (r.w != 0.0f && r.w != 1.0f) {
        FLOAT inv = 1.0f / r.w;
        r.x *= inv;
        r.y *= inv;
        r.z *= inv;
    }
    *out = D3DXVECTOR3(r.x, r.y, r.z);
    return out;
}

// Transforms a direction: row 3 is left out, so translation has no effect. The length is not
// restored, so a scaling matrix gives a scaled result, and under non-uniform scaling a surface
// normal needs the inverse transpose passed as the matrix.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    const FLOAT x = v->x, y = v->y, z = v->z;
    *out = D3DXVECTOR3(x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0],
                       x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1],
                       x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2]);
    return out;
}

D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) {
    FLOAT len = D3DXVec4Length(v);
    if (len > 0.0f) {
        *out = *v / len;
    } else {
        *out = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return out;
}

// Unlike the three-component version, row 3 is weighted by the input w, so w = 0 ignores
// translation and w = 1 applies it fully.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
    const FLOAT x = v->x, y = v->y, z = v->z, w = v->w;
    D3DXVECTOR4 r;
    r.x = x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0] + w * m->m[3][0];
    r.y = x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1] + w * m->m[3][1];
    r.z = x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2] + w * m->m[3][2];
    r.w = x * m->m[0][3] + y * m->m[1][3] + z * m->m[2][3] + w * m->m[3][3];
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out->m[r][c] = (r == c) ? 1.0f : 0.0f;
    return out;
}

// Compares exactly, without tolerance: a matrix that is off by rounding error is not identity.
// Negative zero still passes as zero, and a NaN anywhere fails.
BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m->m[r][c] != ((r == c) ? 1.0f : 0.0f)) return FALSE;
    return TRUE;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    // Each output element needs a full row of a and a full column of b, so writing straight to the
    // output would corrupt later sums whenever it is also an input.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
        }
    }
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    // An in-place transpose would overwrite m[0][1] before it had been read for m[1][0], hence the
    // local.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

// Cofactor expansion in double precision; the 2x2 minors of the lower and
// upper row pairs are shared.
static double Inverse4x4(const D3DXMATRIX* src, double inv[4][4]) {
    double a[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) a[i][j] = src->m[i][j];

    // s0 to s5 are the 2x2 determinants of rows 0 and 1, one for each pair of columns; c0 to c5
    // are the same for rows 2 and 3. An s minor and the c minor it is multiplied with in the
    // determinant use complementary columns, such as s0 (columns 0, 1) with c5 (columns 2, 3).
    double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

    // Laplace expansion over the two row pairs. For diag(2, 3, 4, 5), s0 = 6 and c5 = 20 are the
    // only non-zero minors, giving 120.
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;

    // Fills in the adjugate, not the inverse: the caller still has to divide by the returned
    // determinant. In the diagonal example this entry is 3 * 20 = 60, and 60 / 120 = 0.5, the
    // reciprocal of 2.
    inv[0][0] = a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3;
    inv[0][1] = -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3;
    inv[0][2] = a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3;
    inv[0][3] = -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3;
    inv[1][0] = -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1;
    inv[1][1] = a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1;
    inv[1][2] = -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1;
    inv[1][3] = a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1;
    inv[2][0] = a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0;
    inv[2][1] = -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0;
    inv[2][2] = a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0;
    inv[2][3] = -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0;
    inv[3][0] = -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0;
    inv[3][1] = a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0;
    inv[3][2] = -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0;
    inv[3][3] = a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0;
    return det;
}

FLOAT D3DXMatrixDeterminant(const D3DXMATRIX* m) {
    double inv[4][4];
    // The adjugate is computed along the way and dropped; sharing the routine keeps this value
    // identical to the one D3DXMatrixInverse reports.
    return (FLOAT)Inverse4x4(m, inv);
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, FLOAT* determinant, const D3DXMATRIX* m) {
    double inv[4][4];
    double det = Inverse4x4(m, inv);
    // Stored before the singularity test, so a caller that gets null back can still read the
    // determinant.
    if (determinant) *determinant = (FLOAT)det;
    // Only an exactly zero, infinite or NaN determinant is refused, and the output is then left
    // untouched. A nearly singular matrix is still inverted and may give very large elements.
    if (det == 0.0 || !std::isfinite(det)) return nullptr;
    double k = 1.0 / det;
    // The adjugate sits in a local array, so the output may be the source matrix. Scaling in
    // double and narrowing last rounds each element to float just once.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out->m[i][j] = (FLOAT)(inv[i][j] * k);
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, FLOAT x, FLOAT y, FLOAT z) {
    D3DXMatrixIdentity(out);
    // Translation lives in the bottom row because points are row vectors multiplied from the left.
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, FLOAT sx, FLOAT sy, FLOAT sz) {
    D3DXMatrixIdentity(out);
    out->m[0][0] = sx;
    out->m[1][1] = sy;
    out->m[2][2] = sz;
    return out;
}

// A positive angle turns +Y towards +Z: at 90 degrees the point (0, 1, 0) picks up row 1, which is
// (0, 0, 1). Angles are in radians here and in the other rotation builders.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, FLOAT angle) {
    FLOAT c = std::cos(angle), s = std::sin(angle);
    D3DXMatrixIdentity(out);
    out->m[1][1] = c;
    out->m[1][2] = s;
    out->m[2][1] = -s;
    out->m[2][2] = c;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, FLOAT angle) {
    FLOAT c = std::cos(angle), s = std::sin(angle);
    D3DXMatrixIdentity(out);
    out->m[0][0] = c;
    // The minus sign sits above the diagonal here, unlike in the X and Z rotations, because the
    // positive direction is the cyclic one, +Z towards +X.
    out->m[0][2] = -s;
    out->m[2][0] = s;
    out->m[2][2] = c;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, FLOAT angle) {
    FLOAT c = std::cos(angle), s = std::sin(angle);
    D3DXMatrixIdentity(out);
    // A positive angle turns +X towards +Y.
    out->m[0][0] = c;
    out->m[0][1] = s;
    out->m[1][0] = -s;
    out->m[1][1] = c;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, FLOAT angle) {
    D3DXVECTOR3 n;
    // The formula below holds only for a unit axis, so the axis is normalized into a local and the
    // caller's vector stays unchanged. A zero axis leaves just the cosine on the first three
    // diagonal entries.
    D3DXVec3Normalize(&n, axis);
    FLOAT c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    FLOAT x = n.x, y = n.y, z = n.z;
    D3DXMatrixIdentity(out);
    // Rodrigues' formula: t times the outer product of the axis, plus cosine on the diagonal, plus
    // or minus sine times the remaining axis component elsewhere. With the axis (0, 0, 1) it
    // reduces to D3DXMatrixRotationZ.
    out->m[0][0] = t * x * x + c;
    out->m[0][1] = t * x * y + s * z;
    out->m[0][2] = t * x * z - s * y;
    out->m[1][0] = t * x * y - s * z;
    out->m[1][1] = t * y * y + c;
    out->m[1][2] = t * y * z + s * x;
    out->m[2][0] = t * x * z + s * y;
    out->m[2][1] = t * y * z - s * x;
    out->m[2][2] = t * z * z + c;
    return out;
}

// Expects a unit quaternion, since the length is not divided out; any other length distorts the
// matrix. The signs match the axis builders: a quaternion (0, 0, sin(a/2), cos(a/2)) yields
// m[0][1] = 2 * sin(a/2) * cos(a/2) = sin(a), as D3DXMatrixRotationZ does.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    FLOAT x = q->x, y = q->y, z = q->z, w = q->w;
    D3DXMatrixIdentity(out);
    out->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    out->m[0][1] = 2.0f * (x * y + z * w);
    out->m[0][2] = 2.0f * (x * z - y * w);
    out->m[1][0] = 2.0f * (x * y - z * w);
    out->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    out->m[1][2] = 2.0f * (y * z + x * w);
    out->m[2][0] = 2.0f * (x * z + y * w);
    out->m[2][1] = 2.0f * (y * z - x * w);
    out->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, FLOAT yaw, FLOAT pitch, FLOAT roll) {
    D3DXMATRIX z, x, y;
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    // Roll acts first, then pitch, then yaw. The order matters because rotations do not commute.
    D3DXMatrixMultiply(out, &z, &x);
    D3DXMatrixMultiply(out, out, &y);
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    // The view direction becomes +Z, right is up cross forward, and the true up is rebuilt from
    // those two, so the up argument need only be roughly upward. If it is parallel to the view
    // direction, the cross product and with it the right and up axes become zero.
    D3DXVECTOR3 zaxis = *at - *eye, xaxis, yaxis;
    D3DXVec3Normalize(&zaxis, &zaxis);
    D3DXVec3Cross(&xaxis, up, &zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    // Needs no normalizing: the cross product of two perpendicular unit vectors already has length
    // 1.
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    D3DXMatrixIdentity(out);
    // The axes are stored as columns, the transpose of the camera's own rotation, because a view
    // matrix is the inverse of the camera's placement.
    out->m[0][0] = xaxis.x; out->m[0][1] = yaxis.x; out->m[0][2] = zaxis.x;
    out->m[1][0] = xaxis.y; out->m[1][1] = yaxis.y; out->m[1][2] = zaxis.y;
    out->m[2][0] = xaxis.z; out->m[2][1] = yaxis.z; out->m[2][2] = zaxis.z;
    // The eye is moved to the origin after being expressed in the new axes. An eye at (0, 0, -5)
    // looking at the origin gives m[3][2] = 5, so the origin lands 5 units ahead.
    out->m[3][0] = -D3DXVec3Dot(&xaxis, eye);
    out->m[3][1] = -D3DXVec3Dot(&yaxis, eye);
    out->m[3][2] = -D3DXVec3Dot(&zaxis, eye);
    return out;
}

// Maps view-space z in [zn, zf] to depth [0, 1] with w = z.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, FLOAT fovy, FLOAT aspect, FLOAT zn, FLOAT zf) {
    // The field of view is the full vertical angle in radians, hence the half. At 90 degrees the
    // scale is 1; an aspect (width over height) of 2 then halves the horizontal scale to 0.5.
    FLOAT yscale = 1.0f / std::tan(fovy * 0.5f);
    FLOAT xscale = yscale / aspect;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out->m[r][c] = 0.0f;
    out->m[0][0] = xscale;
    out->m[1][1] = yscale;
    // With zn = 1 and zf = 101 this is 1.01 and m[3][2] is -1.01. At z = 1 the sum is 0; at z =
    // 101 it is 101, which the divide by w = 101 turns into 1.
    out->m[2][2] = zf / (zf - zn);
    out->m[2][3] = 1.0f;
    out->m[3][2] = -zn * zf / (zf - zn);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, FLOAT w, FLOAT h, FLOAT zn, FLOAT zf) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out->m[r][c] = 0.0f;
    // Here w and h are the size of the view volume at the near plane: x = w/2 at z = zn gives x' =
    // zn, and dividing by w = zn puts it at the edge, 1.
    out->m[0][0] = 2.0f * zn / w;
    out->m[1][1] = 2.0f * zn / h;
    out->m[2][2] = zf / (zf - zn);
    out->m[2][3] = 1.0f;
    out->m[3][2] = -zn * zf / (zf - zn);
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, FLOAT w, FLOAT h, FLOAT zn, FLOAT zf) {
    D3DXMatrixIdentity(out);
    out->m[0][0] = 2.0f / w;
    out->m[1][1] = 2.0f / h;
    // Depth is linear and w stays 1. With zn = 1 and zf = 101 the factor is 0.01 and the offset
    // -0.01, so z = 1 maps to 0 and z = 101 to 1.
    out->m[2][2] = 1.0f / (zf - zn);
    out->m[3][2] = zn / (zn - zf);
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, FLOAT l, FLOAT r, FLOAT b, FLOAT t, FLOAT zn, FLOAT zf) {
    D3DXMatrixIdentity(out);
    out->m[0][0] = 2.0f / (r - l);
    out->m[1][1] = 2.0f / (t - b);
    out->m[2][2] = 1.0f / (zf - zn);
    // Shifts the centre of the box to the origin. For l = 0 and r = 640 the scale is 2/640 and the
    // offset -1, so x = 0 maps to -1 and x = 640 to 1. Passing b greater than t flips the picture
    // vertically.
    out->m[3][0] = (l + r) / (l - r);
    out->m[3][1] = (t + b) / (b - t);
    out->m[3][2] = zn / (zn - zf);
    return out;
}

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
    *out = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);
    return out;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    FLOAT len = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
    // A zero quaternion stays zero rather than becoming the identity rotation.
    if (len > 0.0f) {
        *out = D3DXQUATERNION(q->x / len, q->y / len, q->z / len, q->w / len);
    } else {
        *out = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, FLOAT angle) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, axis);
    // Half the angle goes in because a quaternion acts twice on what it rotates; a full turn
    // therefore gives w = -1, not 1.
    FLOAT s = std::sin(angle * 0.5f);
    *out = D3DXQUATERNION(n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f));
    return out;
}

// Inverts D3DXMatrixRotationQuaternion, reading just the upper 3x3 part and expecting it to be a
// pure rotation. The branches pick the component that is certain to be large, so the later
// divisions by s, four times that component, stay well conditioned.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
    FLOAT trace = m->m[0][0] + m->m[1][1] + m->m[2][2];
    D3DXQUATERNION q;
    if (trace > 0.0f) {
        // For the identity the trace is 3, s is 4 and w becomes 1. The differences of mirrored
        // elements equal four times w times one axis component, so dividing by s leaves that
        // component.
        FLOAT s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m->m[1][2] - m->m[2][1]) / s;
        q.y = (m->m[2][0] - m->m[0][2]) / s;
        q.z = (m->m[0][1] - m->m[1][0]) / s;
    } else if (m->m[0][0] > m->m[1][1] && m->m[0][0] > m->m[2][2]) {
        // Half turns end up in these branches. For diag(1, -1, -1), half a turn about X, the trace
        // is -1, s is 4, and the result is x = 1 with the others 0.
        FLOAT s = std::sqrt(1.0f + m->m[0][0] - m->m[1][1] - m->m[2][2]) * 2.0f;
        q.w = (m->m[1][2] - m->m[2][1]) / s;
        q.x = 0.25f * s;
        q.y = (m->m[0][1] + m->m[1][0]) / s;
        q.z = (m->m[2][0] + m->m[0][2]) / s;
    } else if (m->m[1][1] > m->m[2][2]) {
        FLOAT s = std::sqrt(1.0f + m->m[1][1] - m->m[0][0] - m->m[2][2]) * 2.0f;
        q.w = (m->m[2][0] - m->m[0][2]) / s;
        q.x = (m->m[0][1] + m->m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (m->m[1][2] + m->m[2][1]) / s;
    } else {
        FLOAT s = std::sqrt(1.0f + m->m[2][2] - m->m[0][0] - m->m[1][1]) * 2.0f;
        q.w = (m->m[0][1] - m->m[1][0]) / s;
        q.x = (m->m[2][0] + m->m[0][2]) / s;
        q.y = (m->m[1][2] + m->m[2][1]) / s;
        q.z = 0.25f * s;
    }
    *out = q;
    return out;
}

D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* q1, const D3DXQUATERNION* q2) {
    // Hamilton product q2 * q1: q1's rotation is applied first.
    const D3DXQUATERNION a = *q2, b = *q1;
    *out = D3DXQUATERNION(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1, const D3DXQUATERNION* q2,
                                    FLOAT t) {
    FLOAT dot = q1->x * q2->x + q1->y * q2->y + q1->z * q2->z + q1->w * q2->w;
    FLOAT sign = 1.0f;
    // A quaternion and its negation are the same rotation, so a negative dot product means the
    // other representative is nearer; flipping the sign takes the shorter arc.
    if (dot < 0.0f) {
        dot = -dot;
        sign = -1.0f;
    }
    FLOAT k0, k1;
    // For nearly equal inputs the sine of the angle approaches zero and the division would lose
    // precision, so plain linear weights are used. The result is not renormalized.
    if (dot > 0.9999f) {
        k0 = 1.0f - t;
        k1 = t;
    } else {
        // Both inputs must be unit length for the dot product to be the cosine of the angle. With
        // a dot of 0 and t = 0.5 both weights are sin(45) / sin(90), about 0.707.
        FLOAT theta = std::acos(dot);
        FLOAT s = std::sin(theta);
        k0 = std::sin((1.0f - t) * theta) / s;
        k1 = std::sin(t * theta) / s;
    }
    k1 *= sign;
    *out = D3DXQUATERNION(k0 * q1->x + k1 * q2->x, k0 * q1->y + k1 * q2->y, k0 * q1->z + k1 * q2->z,
                          k0 * q1->w + k1 * q2->w);
    return out;
}

// Chooses d so that the given point satisfies a*x + b*y + c*z + d = 0. The normal is stored as
// passed; distances measured with the plane are true only if it has unit length.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
    return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, const D3DXVECTOR3* c) {
    // The winding of the points decides which way the normal faces: (0,0,0), (1,0,0), (0,1,0)
    // gives +Z. Points on one line give a zero normal.
    D3DXVECTOR3 e1 = *b - *a, e2 = *c - *a, n;
    D3DXVec3Cross(&n, &e1, &e2);
    D3DXVec3Normalize(&n, &n);
    return D3DXPlaneFromPointNormal(out, a, &n);
}

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
    // The length comes from the normal alone, but d is divided by it too, so the plane keeps its
    // points: (0, 0, 2, -6) becomes (0, 0, 1, -3).
    FLOAT len = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    if (len > 0.0f) {
        *out = D3DXPLANE(p->a / len, p->b / len, p->c / len, p->d / len);
    } else {
        *out = D3DXPLANE(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return out;
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* a,
                                    const D3DXVECTOR3* b) {
    D3DXVECTOR3 dir = *b - *a;
    FLOAT den = D3DXPlaneDotNormal(p, &dir);
    // The line runs parallel to the plane, or both points coincide; the output is left untouched,
    // so callers must check for null.
    if (den == 0.0f) return nullptr;
    // The parameter is not clamped, so the hit may lie outside the segment. For the plane (0, 0,
    // 1, -3) and points at z = 0 and z = 1, t is 3 and the hit is at z = 3.
    FLOAT t = -D3DXPlaneDotCoord(p, a) / den;
    *out = *a + dir * t;
    return out;
}
