// PNG (libpng) and JPEG (libjpeg) decoding from memory. Both libraries
// report errors through longjmp back into the decoding function, never by
// ending the process; all state that must survive the jump lives on the heap
// behind a pointer that is not changed after setjmp.
//
// A few bytes of either format can declare a large picture, so the size is
// held to CompressedImageSizeAcceptable, the libraries' own limits are set,
// and the pixel buffers are left untouched until rows are decoded into them:
// a file that stops early costs what it holds, not what it declares.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "platform/d3dx8/image_decode.h"

namespace platform {
namespace d3dx {
namespace {

// The size checks every PNG and JPEG passes before its pixels are allocated:
// the layer's largest picture, what the file's bytes can plausibly hold
// (`texelBound`), then the limits of the texture being loaded.
bool CompressedImageFits(uint64_t width, uint64_t height, uint64_t texelBound, size_t fileBytes) {
    if (!CompressedImageSizeAcceptable(width, height)) {
        SetLoadError("image too large (%llux%llu)", (unsigned long long)width, (unsigned long long)height);
        return false;
    }
    if (width * height > texelBound) {
        SetLoadError("image too large for its %zu bytes (%llux%llu)", fileBytes, (unsigned long long)width,
                     (unsigned long long)height);
        return false;
    }
    return ImageWithinLimits(width, height);
}

uint64_t PngTexelBound(size_t size) { return std::max<uint64_t>(kFreeCompressedTexels, kPngTexelsPerByte * size); }
uint64_t JpegTexelScanBound(size_t size) {
    return std::max<uint64_t>(kFreeJpegTexelScans, kJpegTexelScansPerByte * size);
}

// ----------------------------------------------------------------------------
// PNG

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t length) {
    PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, length);
    src->pos += length;
}

void PngError(png_structp png, png_const_charp message) {
    SetLoadError("damaged PNG (%s)", message);
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

struct PngState {
    PngSource source;
    std::unique_ptr<uint8_t[]> pixels;  // B, G, R, A per texel, written by the decode
    std::vector<png_bytep> rows;
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint32_t width = 0, height = 0;
    bool alpha = false;
    ~PngState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Runs the libpng calls; returns false when libpng raised an error. Kept free
// of C++ objects with destructors so the jump skips nothing.
bool PngDecode(PngState* const s) {
    if (setjmp(png_jmpbuf(s->png))) return false;
    png_set_read_fn(s->png, &s->source, PngRead);
    png_set_user_limits(s->png, kMaxImageSide, kMaxImageSide);
    // Text, profiles and other extras are never used: they are skipped
    // rather than inflated, and no chunk may claim more than a megabyte.
    png_set_keep_unknown_chunks(s->png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    static const png_byte kIgnored[] = "iCCP\0iTXt\0tEXt\0zTXt\0sPLT\0eXIf\0";
    png_set_keep_unknown_chunks(s->png, PNG_HANDLE_CHUNK_NEVER, kIgnored, 6);
    png_set_chunk_cache_max(s->png, 64);
    png_set_chunk_malloc_max(s->png, 1u << 20);
    png_read_info(s->png, s->info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(s->png, s->info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);
    // The buffers were sized from the header before the decode started.
    if (w != s->width || h != s->height) return false;
    s->alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(s->png, s->info, PNG_INFO_tRNS);

    png_set_expand(s->png);  // palette and low-bit grey to 8 bits, tRNS to alpha
    png_set_strip_16(s->png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(s->png);
    png_set_bgr(s->png);
    if (!s->alpha) png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);
    if (png_get_rowbytes(s->png, s->info) != static_cast<size_t>(w) * 4) return false;
    png_read_image(s->png, s->rows.data());
    png_read_end(s->png, nullptr);
    return true;
}

// ----------------------------------------------------------------------------
// JPEG

// Progressive files are refused beyond this many scans: each scan passes
// over the whole picture, and real files have about ten.
constexpr int kMaxJpegScans = 100;
// What libjpeg may allocate for one picture (a 4096 x 4096 progressive
// colour picture keeps about 100 MB of coefficients).
constexpr long kMaxJpegMemory = 256l << 20;

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (!LoadError()[0]) {
        char text[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, text);
        SetLoadError("damaged JPEG (%s)", text);
    }
    std::longjmp(err->jump, 1);
}

void JpegMessage(j_common_ptr cinfo, int level) {
    // Level -1 is a warning. Those about lost picture data (the file ends
    // early, a bad code, a marker inside the data, a broken progression)
    // refuse the file rather than show it half grey. Those after which the
    // whole picture is still decoded do not: unknown header details, and
    // stray bytes between segments, which libjpeg skips.
    if (level >= 0) return;
    int code = cinfo->err->msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC ||
        code == JWRN_EXTRANEOUS_DATA)
        return;
    JpegErrorExit(cinfo);
}

struct JpegProgressLimit {
    jpeg_progress_mgr mgr;
    uint64_t texelScanBound = 0;
    size_t fileBytes = 0;
};

// Each scan costs a pass over the picture: the scans so far, times the
// picture, must stay within what the file's bytes can plausibly need.
void JpegProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
    const JpegProgressLimit* limit = reinterpret_cast<const JpegProgressLimit*>(cinfo->progress);
    uint64_t scans = d->input_scan_number > 0 ? static_cast<uint64_t>(d->input_scan_number) : 1;
    if (d->input_scan_number > kMaxJpegScans ||
        scans * d->image_width * d->image_height > limit->texelScanBound) {
        SetLoadError("image too large for its %zu bytes (%ux%u, %d scans)", limit->fileBytes, d->image_width,
                     d->image_height, d->input_scan_number);
        JpegErrorExit(cinfo);
    }
}

struct JpegState {
    jpeg_decompress_struct cinfo;
    JpegError err;
    JpegProgressLimit progress;
    bool created = false;
    std::unique_ptr<uint8_t[]> rgb;  // written by the decode
    size_t rgbSize = 0;
    uint32_t width = 0, height = 0;
    ~JpegState() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

void JpegInit(JpegState* s) {
    s->cinfo.err = jpeg_std_error(&s->err.mgr);
    s->err.mgr.error_exit = JpegErrorExit;
    s->err.mgr.emit_message = JpegMessage;
}

// After jpeg_create_decompress: the memory bound and the scan limit.
void JpegLimit(JpegState* s, size_t fileBytes) {
    s->cinfo.mem->max_memory_to_use = kMaxJpegMemory;
    s->progress.mgr.progress_monitor = JpegProgress;
    s->progress.texelScanBound = JpegTexelScanBound(fileBytes);
    s->progress.fileBytes = fileBytes;
    s->cinfo.progress = &s->progress.mgr;
}

// The scans the file holds, found by walking its segments and skipping each
// scan's entropy-coded data (where 0xFF is always followed by 0 or a restart
// marker), so the decoding cost is known before the picture is allocated.
uint64_t CountJpegScans(const uint8_t* data, size_t size) {
    uint64_t scans = 0;
    size_t pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF || data[pos + 1] == 0xFF) {  // stray or fill bytes
            ++pos;
            continue;
        }
        uint8_t marker = data[pos + 1];
        if (marker == 0xD9) break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        size_t length = (static_cast<size_t>(data[pos + 2]) << 8) | data[pos + 3];
        if (length < 2) break;
        pos += 2 + length;
        if (marker != 0xDA) continue;
        ++scans;
        while (pos + 1 < size &&
               !(data[pos] == 0xFF && data[pos + 1] != 0 && !(data[pos + 1] >= 0xD0 && data[pos + 1] <= 0xD7)))
            ++pos;
    }
    return scans;
}

// Arithmetic coding packs a whole picture of flat colour into a handful of
// bytes, so a tiny file would cost a full decode; the format is refused, as
// the texture loaders this layer stands in for refused it.
bool JpegHeaderAcceptable(const jpeg_decompress_struct& cinfo, const uint8_t* data, size_t fileBytes) {
    if (cinfo.arith_code) {
        SetLoadError("arithmetic-coded JPEG not supported");
        return false;
    }
    uint64_t scans = std::max<uint64_t>(1, CountJpegScans(data, fileBytes));
    if (scans > static_cast<uint64_t>(kMaxJpegScans)) {
        SetLoadError("too many scans (%llu)", static_cast<unsigned long long>(scans));
        return false;
    }
    if (CompressedImageSizeAcceptable(cinfo.image_width, cinfo.image_height) &&
        scans * cinfo.image_width * cinfo.image_height > JpegTexelScanBound(fileBytes)) {
        SetLoadError("image too large for its %zu bytes (%ux%u, %llu scans)", fileBytes, cinfo.image_width,
                     cinfo.image_height, static_cast<unsigned long long>(scans));
        return false;
    }
    return CompressedImageFits(cinfo.image_width, cinfo.image_height, JpegTexelScanBound(fileBytes), fileBytes);
}

// Reads the header only, for the image size.
bool JpegProbe(JpegState* const s, const uint8_t* data, size_t size) {
    JpegInit(s);
    if (setjmp(s->err.jump)) return false;
    jpeg_create_decompress(&s->cinfo);
    s->created = true;
    JpegLimit(s, size);
    jpeg_mem_src(&s->cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (!JpegHeaderAcceptable(s->cinfo, data, size)) return false;
    s->width = s->cinfo.image_width;
    s->height = s->cinfo.image_height;
    return true;
}

bool JpegDecode(JpegState* const s, const uint8_t* data, size_t size) {
    JpegInit(s);
    if (setjmp(s->err.jump)) return false;
    jpeg_create_decompress(&s->cinfo);
    s->created = true;
    JpegLimit(s, size);
    jpeg_mem_src(&s->cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK) return false;
    // The output buffer was sized from the probe.
    if (!JpegHeaderAcceptable(s->cinfo, data, size) ||
        static_cast<size_t>(s->cinfo.image_width) * s->cinfo.image_height * 3 != s->rgbSize)
        return false;
    s->cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&s->cinfo);
    if (s->cinfo.output_components != 3 || s->cinfo.output_width != s->cinfo.image_width ||
        s->cinfo.output_height != s->cinfo.image_height)
        return false;
    s->width = s->cinfo.output_width;
    s->height = s->cinfo.output_height;
    while (s->cinfo.output_scanline < s->cinfo.output_height) {
        JSAMPROW row = s->rgb.get() + static_cast<size_t>(s->cinfo.output_scanline) * s->width * 3;
        if (jpeg_read_scanlines(&s->cinfo, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&s->cinfo);
    return true;
}

}  // namespace

HRESULT DecodePng(const uint8_t* data, size_t size, DecodedImage* out) {
    std::unique_ptr<PngState> s(new (std::nothrow) PngState);
    if (!s) return E_OUTOFMEMORY;
    s->source = PngSource{data, size, 0};
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!s->png) return E_OUTOFMEMORY;
    s->info = png_create_info_struct(s->png);
    if (!s->info) return E_OUTOFMEMORY;

    // The header is read in a first pass so the buffers can be sized before
    // the jump-protected decode writes into them.
    {
        if (size < 33) return D3DXERR_INVALIDDATA;
        uint32_t w = (data[16] << 24) | (data[17] << 16) | (data[18] << 8) | data[19];
        uint32_t h = (data[20] << 24) | (data[21] << 16) | (data[22] << 8) | data[23];
        if (std::memcmp(data + 12, "IHDR", 4) != 0) {
            SetLoadError("damaged PNG (no header)");
            return D3DXERR_INVALIDDATA;
        }
        if (!CompressedImageFits(w, h, PngTexelBound(size), size)) return D3DXERR_INVALIDDATA;
        s->pixels.reset(new (std::nothrow) uint8_t[static_cast<size_t>(w) * h * 4]);
        if (!s->pixels) return E_OUTOFMEMORY;
        try {
            s->rows.resize(h);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        for (uint32_t y = 0; y < h; ++y) s->rows[y] = s->pixels.get() + static_cast<size_t>(y) * w * 4;
        s->width = w;
        s->height = h;
    }
    if (!PngDecode(s.get())) return D3DXERR_INVALIDDATA;

    out->width = s->width;
    out->height = s->height;
    out->argb.resize(static_cast<size_t>(s->width) * s->height);
    const uint8_t* p = s->pixels.get();
    for (uint32_t& t : out->argb) {
        t = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
            (static_cast<uint32_t>(s->alpha ? p[3] : 0xFF) << 24);
        p += 4;
    }
    out->fileFormat = s->alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    out->fileType = D3DXIFF_PNG;
    return D3D_OK;
}

HRESULT DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* out) {
    std::unique_ptr<JpegState> s(new (std::nothrow) JpegState);
    if (!s) return E_OUTOFMEMORY;

    // Size the output from a header-only pass so the protected decode does
    // not allocate.
    {
        std::unique_ptr<JpegState> probe(new (std::nothrow) JpegState);
        if (!probe) return E_OUTOFMEMORY;
        if (!JpegProbe(probe.get(), data, size)) return D3DXERR_INVALIDDATA;
        s->rgbSize = static_cast<size_t>(probe->width) * probe->height * 3;
        s->rgb.reset(new (std::nothrow) uint8_t[s->rgbSize]);
        if (!s->rgb) return E_OUTOFMEMORY;
    }
    if (!JpegDecode(s.get(), data, size)) return D3DXERR_INVALIDDATA;
    if (s->rgbSize != static_cast<size_t>(s->width) * s->height * 3) return D3DXERR_INVALIDDATA;

    out->width = s->width;
    out->height = s->height;
    out->argb.resize(static_cast<size_t>(s->width) * s->height);
    const uint8_t* p = s->rgb.get();
    for (uint32_t& t : out->argb) {
        t = 0xFF000000u | (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
        p += 3;
    }
    out->fileFormat = D3DFMT_X8R8G8B8;
    out->fileType = D3DXIFF_JPG;
    return D3D_OK;
}

}  // namespace d3dx
}  // namespace platform
