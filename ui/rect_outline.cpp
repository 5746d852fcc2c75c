/*
 * Keeps a hollow rectangle as four thin quads in screen pixels and tracks whether the pointer is
 * inside it. Build scales layout units to pixels and stores the unscaled values, which Rebuild
 * needs for another screen size. HitTest reads the built vertices, so the tested box is the drawn
 * one. Hover and Click share the flags through Track, so a Click also changes what the next Hover
 * compares with.
 */
#include "ui/rect_outline.h"

#include <cstring>

#include "media/sound_set.h"

CRectOutline::CRectOutline() : z(0.0f), color(0), hovered(0), hoverChanged(0) {
    std::memset(vertices, 0, sizeof(vertices));
    size[0] = size[1] = 0.0f;
    position[0] = position[1] = 0.0f;
}

void CRectOutline::Build(float screenWidth, float screenHeight, float width, float height, float x, float y,
                         float newZ, DWORD newColor) {
    const float r = screenWidth / 640.0f;
    const float s = screenHeight / 480.0f;
    // At 1280 pixels wide, x 10 and width 100 give X = 20 and Wp = 200, so the right edge covers
    // 220 to 222.
    const float X = x * r, Y = y * s, Wp = width * r, Hp = height * s;
    // left, right, top, bottom of each edge; the side edges cover the bottom corners.
    const float quads[4][4] = {
        {X, X + Wp, Y, Y + s},                // top
        {X + Wp, X + Wp + r, Y, Y + Hp + s},  // right
        {X, X + Wp, Y + Hp, Y + Hp + s},      // bottom
        {X, X + r, Y, Y + Hp + s},            // left
    };
    for (int q = 0; q < 4; ++q) {
        // Top left, top right, bottom left, bottom right: the order in which a strip of two
        // triangles fills the quad.
        const float xs[4] = {quads[q][0], quads[q][1], quads[q][0], quads[q][1]};
        const float ys[4] = {quads[q][2], quads[q][2], quads[q][3], quads[q][3]};
        for (int i = 0; i < 4; ++i) {
            ScreenVertex& v = vertices[4 * q + i];
            v.x = xs[i];
            v.y = ys[i];
            v.z = newZ;
            v.rhw = 1.0f;
            v.diffuse = newColor;
            v.u = v.v = 0.0f;
        }
    }
    size[0] = width;
    size[1] = height;
    position[0] = x;
    position[1] = y;
    z = newZ;
    color = newColor;
    hovered = 0;
    hoverChanged = 0;
}

// Starts from the stored colour, so an alpha set with SetAlpha is lost and must be set again; the
// hover flags are cleared too.
void CRectOutline::Rebuild(float screenWidth, float screenHeight) {
    Build(screenWidth, screenHeight, size[0], size[1], position[0], position[1], z, color);
}

void CRectOutline::SetAlpha(BYTE a) {
    // Alpha 0x80 over 0xff112233 gives 0x80112233. The color member keeps the value from Build.
    const DWORD c = ((DWORD)a << 24) | (vertices[0].diffuse & 0x00FFFFFFu);
    for (ScreenVertex& v : vertices) v.diffuse = c;
}

void CRectOutline::Draw(IDirect3DDevice8* device) {
    static const int kOrder[4] = {0, 2, 3, 1};
    for (int q : kOrder) device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices + 4 * q, sizeof(ScreenVertex));
}

int CRectOutline::HitTest(float x, float y) const {
    // Quad q starts at vertex 4 x q: 12 is the left edge's first corner, 5 the right edge's second
    // and 6 its third.
    const float left = vertices[12].x;    // left edge, left side
    const float right = vertices[5].x;    // right edge, right side
    const float top = vertices[0].y;      // top edge, top side
    const float bottom = vertices[6].y;   // right edge, bottom side
    return left <= x && x <= right && top <= y && y <= bottom;
}

int CRectOutline::Track(float x, float y) {
    const int hit = HitTest(x, y);
    hoverChanged = hit != hovered;
    hovered = hit;
    return hit;
}

int CRectOutline::Hover(float x, float y, CSoundSet* sound) {
    const int hit = Track(x, y);
    // Sounds once on entry; while the pointer stays inside, hoverChanged is 0 and the call is
    // silent.
    if (hoverChanged && hit && sound) sound->PlayEffect(SoundEffect::Hover, 0);
    return hovered;
}

int CRectOutline::Click(float x, float y, CSoundSet* sound) {
    const int hit = Track(x, y);
    if (hit && sound) sound->PlayEffect(SoundEffect::Decide, 0);
    return hovered;
}
