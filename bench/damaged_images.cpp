// How long the texture loader takes to refuse small files that declare huge
// pictures (the goal is under 10 ms each), next to the decode of a picture
// of the sample data's largest size. Prints the median of repeated loads.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>

#include "platform/d3dx8.h"
#include "platform/testing.h"

namespace {

typedef std::vector<uint8_t> Bytes;

double WallMilliseconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

std::string DataFolder() {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0) return "data/";
    exe[n] = '\0';
    std::string s(exe);
    return s.substr(0, s.rfind('/') + 1) + "data/";
}

// The sample data's cursor.tga, damaged: of the given type, declaring the
// size, with only the first 175 bytes of its pixels left.
Bytes DamagedTga(uint8_t type, uint16_t w, uint16_t h) {
    std::ifstream in(DataFolder() + "cursor.tga", std::ios::binary);
    Bytes t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (t.size() < 18 + 175) return Bytes();
    t.resize(18 + 175);
    t[2] = type;
    t[12] = (uint8_t)w;
    t[13] = (uint8_t)(w >> 8);
    t[14] = (uint8_t)h;
    t[15] = (uint8_t)(h >> 8);
    return t;
}

// A grey picture through libjpeg, the decoder's own library.
Bytes Jpeg(int w, int h, bool arithmetic) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = (JDIMENSION)w;
    c.image_height = (JDIMENSION)h;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 50, TRUE);
    c.arith_code = arithmetic ? TRUE : FALSE;
    c.optimize_coding = arithmetic ? FALSE : TRUE;
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row((size_t)w, 128);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
}

// The frame header's height and width rewritten.
Bytes DeclareJpegSize(Bytes j, uint16_t w, uint16_t h) {
    for (size_t i = 2; i + 9 < j.size(); ++i) {
        if (j[i] == 0xFF && (j[i + 1] == 0xC0 || j[i + 1] == 0xC2 || j[i + 1] == 0xC9)) {
            j[i + 5] = (uint8_t)(h >> 8);
            j[i + 6] = (uint8_t)h;
            j[i + 7] = (uint8_t)(w >> 8);
            j[i + 8] = (uint8_t)w;
            break;
        }
    }
    return j;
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
        {"tga declaring 8192 x 8192", DamagedTga(2, 8192, 8192)},
        {"rle tga declaring 8192 x 8192", DamagedTga(10, 8192, 8192)},
        {"rle tga declaring 4096 x 4096", DamagedTga(10, 4096, 4096)},
    };
    for (const Case& c : cases)
        if (c.file.empty()) {
            std::printf("%s: no cursor.tga in %s to damage\n", c.name.c_str(), DataFolder().c_str());
            return 1;
        }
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
