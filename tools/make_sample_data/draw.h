// Small drawing vocabulary shared by the picture producers (pixel coordinates).
#pragma once

#include "tools/make_sample_data/gen.h"

#include <algorithm>

namespace gen {

// Each helper here wraps a signed-distance formula in a lambda and hands it to FillShape with a
// bounding box in pixels. FillShape evaluates the distance only inside that box, so the box is
// grown by two pixels on the near side and three on the exclusive far side, enough for the
// half-pixel soft edge and the truncation in int(). Colours are composited over what the image
// already holds, so call order is painting order.
inline void Disc(Image& im, float cx, float cy, float r, Col c) {
    FillShape(im, [=](float x, float y) { return SdCircle(x, y, cx, cy, r); }, c,
              int(cx - r - 2), int(cy - r - 2), int(cx + r + 3), int(cy + r + 3));
}
inline void Ring(Image& im, float cx, float cy, float r, float wdt, Col c) {
    // The absolute distance turns the circle's edge into a band centred on r: with r 10 and wdt 4
    // it is negative between radii 8 and 12.
    FillShape(im, [=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r)) - wdt / 2; }, c,
              int(cx - r - wdt - 2), int(cy - r - wdt - 2), int(cx + r + wdt + 3), int(cy + r + wdt + 3));
}
inline void RRect(Image& im, float x0, float y0, float x1, float y1, float rad, Col c) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    FillShape(im, [=](float x, float y) { return SdBox(x, y, cx, cy, hw, hh, rad); }, c,
              int(x0 - 2), int(y0 - 2), int(x1 + 3), int(y1 + 3));
}
inline void RRectFn(Image& im, float x0, float y0, float x1, float y1, float rad, const ColFn& c) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    FillShape(im, [=](float x, float y) { return SdBox(x, y, cx, cy, hw, hh, rad); }, c,
              int(x0 - 2), int(y0 - 2), int(x1 + 3), int(y1 + 3));
}
inline void RRectLine(Image& im, float x0, float y0, float x1, float y1, float rad, float wdt, Col c) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    FillShape(im, [=](float x, float y) { return std::fabs(SdBox(x, y, cx, cy, hw, hh, rad)) - wdt / 2; }, c,
              int(x0 - wdt - 2), int(y0 - wdt - 2), int(x1 + wdt + 3), int(y1 + wdt + 3));
}
inline void Seg(Image& im, float ax, float ay, float bx, float by, float r, Col c) {
    FillShape(im, [=](float x, float y) { return SdSegment(x, y, ax, ay, bx, by, r); }, c,
              int(std::min(ax, bx) - r - 2), int(std::min(ay, by) - r - 2),
              int(std::max(ax, bx) + r + 3), int(std::max(ay, by) + r + 3));
}
inline void Ell(Image& im, float cx, float cy, float rx, float ry, Col c) {
    FillShape(im, [=](float x, float y) { return SdEllipse(x, y, cx, cy, rx, ry); }, c,
              int(cx - rx - 2), int(cy - ry - 2), int(cx + rx + 3), int(cy + ry + 3));
}
inline void Poly(Image& im, const std::vector<std::pair<float, float>>& pts, Col c) {
    // The bounds start inverted, so the first point sets all four. With no points x0 stays far
    // right of the image and nothing is painted.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& p : pts) {
        x0 = std::min(x0, p.first); y0 = std::min(y0, p.second);
        x1 = std::max(x1, p.first); y1 = std::max(y1, p.second);
    }
    // Capturing by reference is enough because FillShape runs the lambda before it returns.
    FillShape(im, [&pts](float x, float y) { return SdPolygon(x, y, pts); }, c,
              int(x0 - 2), int(y0 - 2), int(x1 + 3), int(y1 + 3));
}

} // namespace gen
