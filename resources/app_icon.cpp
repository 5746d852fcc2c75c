/*
 * Computes the icon from geometry instead of loading a bitmap. Sample finds the colour of one
 * point by painting shapes back to front, DrawAppIcon averages sixteen such points into each
 * pixel, and RegisterIconResources does this once for each size before handing the result to the
 * platform layer. All sizes share one pixel buffer, and the image records point into it, so it
 * must keep its size and place once filled.
 */
#include "resources/app_icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/icons.h"

namespace {

struct Colour {
    float r, g, b;
};

const Colour kWaterTop = {0.36f, 0.74f, 0.95f};
const Colour kWaterBottom = {0.07f, 0.30f, 0.64f};
const Colour kSand = {0.94f, 0.86f, 0.66f};
const Colour kOrange = {1.00f, 0.52f, 0.10f};
const Colour kFin = {0.96f, 0.42f, 0.06f};
const Colour kInk = {0.16f, 0.07f, 0.03f};
const Colour kWhite = {1.0f, 1.0f, 1.0f};

struct Point {
    float x, y;
};

// Tests the sign of a distance to the rounded outline. For the tile used below, half - radius is
// 0.27: the corner (0.03, 0.03) gives qx = qy = 0.2 and 0.283 - 0.2 > 0, so it is cut off, while
// the middle of the left edge gives about 0 and lies on the outline.
bool InRoundedSquare(float x, float y, float left, float top, float side, float radius) {
    const float half = side / 2;
    const float qx = std::fabs(x - (left + half)) - (half - radius);
    const float qy = std::fabs(y - (top + half)) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius <= 0;
}

// Inside the ellipse grown by `grow` on each radius.
bool InEllipse(float x, float y, float cx, float cy, float rx, float ry, float grow) {
    const float dx = (x - cx) / (rx + grow), dy = (y - cy) / (ry + grow);
    return dx * dx + dy * dy <= 1;
}

// Inside the triangle (any winding) grown by `grow` along each edge's normal.
bool InTriangle(float x, float y, Point a, Point b, Point c, float grow) {
    const Point p[3] = {a, b, c};
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // The area's sign tells the winding; multiplying by it makes the inner side of every edge
    // positive.
    const float sign = area < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 3; ++i) {
        const Point& from = p[i];
        const Point& to = p[(i + 1) % 3];
        const float ex = to.x - from.x, ey = to.y - from.y;
        const float length = std::hypot(ex, ey);
        // The cross product divided by the edge length is the distance from the edge, so no two
        // corners may coincide. Since edges move outwards as straight lines, the grown shape
        // reaches further than `grow` at sharp tips.
        const float side = sign * (ex * (y - from.y) - ey * (x - from.x)) / length;
        if (side < -grow) return false;
    }
    return true;
}

// The picture at one point of the unit square (y down): the colour and
// whether anything is there.
bool Sample(float x, float y, Colour* out) {
    // A miss leaves `out` untouched, so callers must check the result before using the colour.
    if (!InRoundedSquare(x, y, 0.03f, 0.03f, 0.94f, 0.2f)) return false;
    const float depth = std::min(std::max((y - 0.03f) / 0.94f, 0.0f), 1.0f);
    Colour c = {kWaterTop.r + (kWaterBottom.r - kWaterTop.r) * depth,
                kWaterTop.g + (kWaterBottom.g - kWaterTop.g) * depth,
                kWaterTop.b + (kWaterBottom.b - kWaterTop.b) * depth};
    // A sand floor with a gentle rise, and two bubbles rising on the left.
    if (y > 0.84f - 0.04f * std::sin(x * 3.1f)) c = kSand;
    const float bubbles[2][3] = {{0.20f, 0.25f, 0.055f}, {0.27f, 0.13f, 0.038f}};
    for (const auto& b : bubbles) {
        const float d = std::hypot(x - b[0], y - b[1]);
        // Only a ring is painted: the larger bubble is white from 0.039 to 0.055 and shows the
        // water inside.
        if (d <= b[2] && d >= b[2] - 0.016f) c = kWhite;
    }

    const float line = 0.022f;
    const Point tail[3] = {{0.68f, 0.56f}, {0.91f, 0.36f}, {0.91f, 0.76f}};
    const Point dorsal[3] = {{0.32f, 0.42f}, {0.60f, 0.42f}, {0.50f, 0.27f}};
    const Point ventral[3] = {{0.38f, 0.68f}, {0.54f, 0.68f}, {0.44f, 0.81f}};
    const Point* fins[3] = {tail, dorsal, ventral};
    for (const Point* f : fins) {
        // The grown shape goes down in ink first and the exact one covers it, leaving a rim `line`
        // wide. Swapping the two would hide the fin.
        if (InTriangle(x, y, f[0], f[1], f[2], line)) c = kInk;
        if (InTriangle(x, y, f[0], f[1], f[2], 0)) c = kFin;
    }

    const float cx = 0.45f, cy = 0.56f, rx = 0.29f, ry = 0.19f;
    // Painted after the fins to hide their inner ends: the tail's tip at x 0.68 lies under a body
    // that reaches 0.45 + 0.29 = 0.74.
    if (InEllipse(x, y, cx, cy, rx, ry, line)) c = kInk;
    if (InEllipse(x, y, cx, cy, rx, ry, 0)) {
        c = kOrange;
        // Three white bands edged in black, curved with the body.
        const float bend = 0.10f * (y - cy) * (y - cy) / (ry * ry);
        const float bands[3][2] = {{0.30f, 0.040f}, {0.49f, 0.040f}, {0.67f, 0.022f}};
        for (const auto& band : bands) {
            const float d = std::fabs(x - (band[0] + bend));
            if (d <= band[1] + 0.014f) c = kInk;
            if (d <= band[1]) c = kWhite;
        }
        // The eye, in front of the first band.
        const float eye = std::hypot(x - 0.245f, y - 0.52f);
        if (eye <= 0.055f) c = kInk;
        if (eye <= 0.040f) c = kWhite;
        if (std::hypot(x - 0.235f, y - 0.52f) <= 0.024f) c = kInk;
    }
    *out = c;
    return true;
}

uint32_t Channel(float v) { return static_cast<uint32_t>(std::lround(std::min(std::max(v, 0.0f), 1.0f) * 255)); }

// The icon's pictures, drawn once when the resource is first registered.
std::vector<uint32_t>& g_pixels = *new std::vector<uint32_t>;
// Empty until RegisterIconResources fills it. The pixels it points to are never freed, so the
// pointers stay valid through static destruction.
IconImageTemplate g_images[kAppIconSizeCount];
IconTemplate g_icon = {kIconMain, g_images, kAppIconSizeCount};

}  // namespace

// The caller supplies room for size * size pixels; a size of zero or less writes nothing.
void DrawAppIcon(int size, uint32_t* argb) {
    // Four by four samples a pixel smooth the edges.
    constexpr int kSamples = 4;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    Colour c;
                    // Samples sit at the centres of a pixel's sixteen cells: the first is 0.125 of
                    // a pixel in, the last 0.875.
                    const float x = (px + (sx + 0.5f) / kSamples) / size;
                    const float y = (py + (sy + 0.5f) / kSamples) / size;
                    if (!Sample(x, y, &c)) continue;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += 1;
                }
            }
            uint32_t pixel = 0;
            // Colour is averaged over the samples that hit and alpha over all sixteen, so edges do
            // not darken. Four hits give alpha 64 with the colour at full strength.
            if (a > 0) pixel = Channel(a / (kSamples * kSamples)) << 24 | Channel(r / a) << 16 | Channel(g / a) << 8 | Channel(b / a);
            argb[static_cast<size_t>(py) * size + px] = pixel;
        }
    }
}

void RegisterIconResources() {
    // A filled buffer marks the drawing as done; later calls only register again.
    if (g_pixels.empty()) {
        size_t total = 0;
        for (int size : kAppIconSizes) total += static_cast<size_t>(size) * size;
        // Sized in full, 23808 pixels for the four sizes, before any address is taken, because
        // growing it later could move the pixels.
        g_pixels.resize(total);
        size_t offset = 0;
        for (int i = 0; i < kAppIconSizeCount; ++i) {
            const int size = kAppIconSizes[i];
            DrawAppIcon(size, g_pixels.data() + offset);
            g_images[i] = {size, g_pixels.data() + offset};
            offset += static_cast<size_t>(size) * size;
        }
    }
    platform::RegisterIconTemplates(&g_icon, 1);
}
