// make_icons DIR
// Writes the program's icon (the window icon's own pictures) as PNG files
// for the desktop: DIR/hicolor/<size>x<size>/apps/kairomi.png.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/app_icon.h"

namespace {

// Expects size * size pixels in argb, stored row by row from the top with alpha in the highest
// byte. A false result can leave a partial file at path.
bool WritePng(const std::string& path, int size, const std::vector<uint32_t>& argb) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a fatal error by jumping back to this setjmp, so a failed write further down
    // also ends in this branch. The null tests come first because png_jmpbuf needs a valid png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * size + x];
            // PNG wants the bytes in the order R, G, B, A whatever the machine's byte order, so
            // shifts pick them out: 0x80FF4020 becomes FF 40 20 80.
            row[x * 4 + 0] = static_cast<png_byte>(p >> 16);
            row[x * 4 + 1] = static_cast<png_byte>(p >> 8);
            row[x * 4 + 2] = static_cast<png_byte>(p);
            row[x * 4 + 3] = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show up only here.
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons DIR\n");
        return 2;
    }
    for (int size : kAppIconSizes) {
        std::vector<uint32_t> argb(static_cast<size_t>(size) * size);
        DrawAppIcon(size, argb.data());
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / "hicolor" / name / "apps";
        std::error_code error;
        // A folder that already exists sets no error, so the tool can be run again over the same
        // DIR.
        std::filesystem::create_directories(folder, error);
        const std::string path = (folder / "kairomi.png").string();
        // The first failure ends the run; sizes already written stay on disk.
        if (error || !WritePng(path, size, argb)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
