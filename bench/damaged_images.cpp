// How long the texture loader takes to refuse small files that declare huge
// pictures (the goal is under 10 ms each), next to the decode of a picture
// of the sample data's largest size. Prints the median of repeated loads.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/d3dx8.h"
#include "platform/testing.h"
#include "tests/support/image_files.h"

namespace {

using imagefiles::Bytes;

double WallMilliseconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

Bytes Tga(uint8_t type, uint16_t w, uint16_t h, const Bytes& body) {
    return imagefiles::Tga(type, w, h, 32, 0x28, body);
}

Bytes Jpeg(int w, int h, bool arithmetic) {
    return imagefiles::Jpeg(
        w, h, 1,
        [&](jpeg_compress_struct* c) {
            jpeg_set_quality(c, 50, TRUE);
            c->arith_code = arithmetic ? TRUE : FALSE;
            c->optimize_coding = arithmetic ? FALSE : TRUE;
        },
        [&](unsigned, unsigned char* row) { std::fill(row, row + w, 128); });
}

Bytes DeclareJpegSize(Bytes jpg, uint16_t w, uint16_t h) {
    imagefiles::DeclareJpegSize(&jpg, w, h);
    return jpg;
}

// A device whose textures are never made: refused files never get that far,
// and the decode of a good one is timed up to CreateTexture.
PlatformFakeDevice8 g_device;

double MedianLoadMs(const Bytes& file, HRESULT* result) {
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
        IDirect3DTexture8* texture = nullptr;
        double start = WallMilliseconds();
        *result = D3DXCreateTextureFromFileInMemoryEx(&g_device, file.data(), static_cast<UINT>(file.size()),
                                                      D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                                      D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0,
                                                      nullptr, nullptr, &texture);
        times.push_back(WallMilliseconds() - start);
        if (texture) texture->Release();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    struct Case {
        std::string name;
        Bytes file;
    };
    std::vector<Case> cases = {
        {"jpeg declaring 4099 x 12033", DeclareJpegSize(Jpeg(8, 8, false), 4099, 12033)},
        {"jpeg declaring 4096 x 4096, 8 x 8 of data", DeclareJpegSize(Jpeg(8, 8, false), 4096, 4096)},
        {"arithmetic jpeg declaring 4096 x 4096", DeclareJpegSize(Jpeg(8, 8, true), 4096, 4096)},
        {"tga declaring 8192 x 8192", Tga(2, 8192, 8192, Bytes(175, 0))},
        {"rle tga declaring 8192 x 8192", Tga(10, 8192, 8192, Bytes(175, 0xFF))},
        {"rle tga declaring 4096 x 4096", Tga(10, 4096, 4096, Bytes(175, 0xFF))},
    };
    std::printf("refusing small files that declare huge pictures (goal: under 10 ms each)\n");
    for (const Case& c : cases) {
        HRESULT hr = S_OK;
        double ms = MedianLoadMs(c.file, &hr);
        std::printf("  %-44s %4zu bytes  %9.4f ms  %s\n", c.name.c_str(), c.file.size(), ms,
                    FAILED(hr) ? "refused" : "LOADED");
    }
    HRESULT hr = S_OK;
    Bytes sheet = Jpeg(512, 512, false);
    double ms = MedianLoadMs(sheet, &hr);
    std::printf("for comparison, decoding a 512 x 512 jpeg (%zu bytes): %.3f ms\n", sheet.size(), ms);
    return 0;
}
