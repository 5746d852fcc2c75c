// Full screen shows the back buffer letterboxed in the screen's real size;
// pointer positions come back through the same rectangle, on screens of every
// shape.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/internal/window_gl.h"

namespace {

struct Shape {
    int outWidth, outHeight;
};
struct Back {
    int width, height;
};

const Shape kScreens[] = {{1920, 1080}, {1366, 768}, {1920, 1200}, {1280, 1024}, {1024, 768}, {2560, 1080}};
const Back kBackBuffers[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {640, 400}};

TEST(FullScreenMapping, PointsMapThroughThePictureOnEveryScreenShape) {
    for (const Shape& s : kScreens) {
        for (const Back& b : kBackBuffers) {
            const std::string what = std::to_string(b.width) + "x" + std::to_string(b.height) + " on " +
                                     std::to_string(s.outWidth) + "x" + std::to_string(s.outHeight);
            int px = 0, py = 0, pw = 0, ph = 0;
            platform::LetterboxRect(b.width, b.height, s.outWidth, s.outHeight, &px, &py, &pw, &ph);
            // Shrunk, a screen pixel covers more than one pixel of the back
            // buffer, and reads as the first of them.
            const int slack = pw < b.width ? 1 : 0;
            int x = -1, y = -1;
            // The picture's corners are the back buffer's corners.
            platform::OutputToBackBuffer(b.width, b.height, s.outWidth, s.outHeight, px, py, &x, &y);
            EXPECT_EQ(x, 0) << what;
            EXPECT_EQ(y, 0) << what;
            platform::OutputToBackBuffer(b.width, b.height, s.outWidth, s.outHeight, px + pw - 1, py + ph - 1, &x,
                                         &y);
            EXPECT_LE(b.width - 1 - x, slack) << what;
            EXPECT_LE(b.height - 1 - y, slack) << what;
            // The screen's middle is the picture's middle.
            platform::OutputToBackBuffer(b.width, b.height, s.outWidth, s.outHeight, s.outWidth / 2,
                                         s.outHeight / 2, &x, &y);
            EXPECT_LE(std::abs(x - b.width / 2), 1) << what;
            EXPECT_LE(std::abs(y - b.height / 2), 1) << what;
            // The bars belong to the nearest edge.
            platform::OutputToBackBuffer(b.width, b.height, s.outWidth, s.outHeight, 0, 0, &x, &y);
            EXPECT_EQ(x, 0) << what;
            EXPECT_EQ(y, 0) << what;
            platform::OutputToBackBuffer(b.width, b.height, s.outWidth, s.outHeight, s.outWidth - 1,
                                         s.outHeight - 1, &x, &y);
            EXPECT_LE(b.width - 1 - x, slack) << what;
            EXPECT_LE(b.height - 1 - y, slack) << what;
            // A warp to a back-buffer pixel lands on the screen pixel that
            // maps back to it.
            for (int by = 0; by < b.height; by += 37) {
                for (int bx = 0; bx < b.width; bx += 53) {
                    int ox = -1, oy = -1;
                    platform::BackBufferToOutput(b.width, b.height, s.outWidth, s.outHeight, bx, by, &ox, &oy);
                    EXPECT_GE(ox, px) << what;
                    EXPECT_LT(ox, px + pw) << what;
                    EXPECT_GE(oy, py) << what;
                    EXPECT_LT(oy, py + ph) << what;
                    platform::OutputToBackBuffer(b.width, b.height, s.outWidth, s.outHeight, ox, oy, &x, &y);
                    ASSERT_LE(std::abs(x - bx), slack) << what << " at " << bx << "," << by;
                    ASSERT_LE(std::abs(y - by), slack) << what << " at " << bx << "," << by;
                }
            }
        }
    }
}

}  // namespace

TEST(D3d8FullScreen, LetterboxKeepsTheBackBuffersAspect) {
    struct Case {
        int backWidth, backHeight, outWidth, outHeight;
        int x, y, width, height;
    } cases[] = {
        {640, 480, 1280, 1024, 0, 32, 1280, 960},   // bars above and below
        {800, 600, 1280, 1024, 0, 32, 1280, 960},
        {640, 480, 1920, 1080, 240, 0, 1440, 1080},  // bars left and right
        {640, 480, 640, 480, 0, 0, 640, 480},        // same size
        {640, 480, 1600, 1200, 0, 0, 1600, 1200},    // same aspect
        {640, 400, 1280, 1024, 0, 112, 1280, 800},
        {640, 480, 641, 481, 0, 0, 641, 480},        // odd pixels round down
        {0, 480, 1280, 1024, 0, 0, 1280, 1024},      // nothing to keep: all of it
        {640, 480, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1, w = -1, h = -1;
        platform::LetterboxRect(c.backWidth, c.backHeight, c.outWidth, c.outHeight, &x, &y, &w, &h);
        EXPECT_EQ(x, c.x) << c.backWidth << "x" << c.backHeight << " in " << c.outWidth << "x" << c.outHeight;
        EXPECT_EQ(y, c.y) << c.backWidth << "x" << c.backHeight << " in " << c.outWidth << "x" << c.outHeight;
        EXPECT_EQ(w, c.width) << c.backWidth << "x" << c.backHeight << " in " << c.outWidth << "x" << c.outHeight;
        EXPECT_EQ(h, c.height) << c.backWidth << "x" << c.backHeight << " in " << c.outWidth << "x" << c.outHeight;
    }
}
