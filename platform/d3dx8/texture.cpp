// Textures from image files: decode on the CPU, then fill a one-level device
// texture through LockRect.
#include <cstring>
#include <vector>

#include "platform/d3dx8.h"
#include "platform/d3dx8/image_decode.h"

namespace {

using platform::d3dx::DecodedImage;

// The formats a texture may be asked for; anything else (D3DFMT_UNKNOWN,
// the compressed formats) gets A8R8G8B8.
D3DFORMAT ChooseFormat(D3DFORMAT requested) {
    switch (requested) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
            return requested;
        default:
            return D3DFMT_A8R8G8B8;
    }
}

// Correct for the formats ChooseFormat returns, where those other than the two 32-bit ones take 2
// bytes.
uint32_t BytesPerTexel(D3DFORMAT f) { return (f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8) ? 4 : 2; }

// Drops the low bits of each channel without rounding or dithering. For R5G6B5, 0xFF8040C0 has red
// 0x80, green 0x40 and blue 0xC0, which become 16, 16 and 24 and pack to 0x8218.
uint16_t Pack16(uint32_t argb, D3DFORMAT f) {
    uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (f) {
        case D3DFMT_R5G6B5: return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        // The unused top bit is written as 1, the 16-bit counterpart of the opaque alpha
        // FillTexture forces for X8R8G8B8.
        case D3DFMT_X1R5G5B5: return static_cast<uint16_t>(0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        case D3DFMT_A1R5G5B5:
            // One bit of alpha is left: 127 becomes transparent and 128 opaque.
            return static_cast<uint16_t>(((a >= 128) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        // A4R4G4B4 is the one 16-bit format left at this point.
        default: return static_cast<uint16_t>(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
    }
}

// Expects level 0 to have the image's dimensions and `format` to be the one the texture was
// created with. Once the lock has succeeded, both ways out unlock it.
HRESULT FillTexture(IDirect3DTexture8* texture, const DecodedImage& image, D3DFORMAT format) {
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0)) || !locked.pBits) return D3DERR_INVALIDCALL;
    uint32_t bpp = BytesPerTexel(format);
    // The sign is tested first because a negative pitch would turn into a huge unsigned value. A
    // pitch larger than the row is fine: 100 texels at 2 bytes need 200, and with a pitch of 256
    // the remaining 56 bytes are not written.
    if (locked.Pitch < 0 || static_cast<uint32_t>(locked.Pitch) < image.width * bpp) {
        texture->UnlockRect(0);
        return D3DERR_INVALIDCALL;
    }
    for (uint32_t y = 0; y < image.height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(locked.Pitch) * y;
        const uint32_t* src = &image.argb[static_cast<size_t>(y) * image.width];
        if (bpp == 4) {
            for (uint32_t x = 0; x < image.width; ++x) {
                // A texel cleared by the colour key arrives as 0 and is stored here as opaque
                // black for X8R8G8B8.
                uint32_t v = format == D3DFMT_X8R8G8B8 ? (src[x] | 0xFF000000u) : src[x];
                // D3DCOLOR texels are B, G, R, A in memory.
                row[4 * x + 0] = static_cast<uint8_t>(v);
                row[4 * x + 1] = static_cast<uint8_t>(v >> 8);
                row[4 * x + 2] = static_cast<uint8_t>(v >> 16);
                row[4 * x + 3] = static_cast<uint8_t>(v >> 24);
            }
        } else {
            for (uint32_t x = 0; x < image.width; ++x) {
                uint16_t v = Pack16(src[x], format);
                row[2 * x + 0] = static_cast<uint8_t>(v);
                row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
            }
        }
    }
    texture->UnlockRect(0);
    return D3D_OK;
}

}  // namespace

// The unnamed parameters are ignored: size, mip count, filters and palette have no effect, and the
// texture takes the picture's own size with one level.
HRESULT D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE8 device, LPCVOID srcData, UINT srcDataSize, UINT,
                                            UINT, UINT, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD,
                                            DWORD, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, tagPALETTEENTRY*,
                                            LPDIRECT3DTEXTURE8* texture) {
    // Cleared before the argument check, so a failed call leaves the caller with null instead of a
    // stale pointer.
    if (texture) *texture = nullptr;
    platform::d3dx::ClearLoadError();
    if (!device || !srcData || !texture) return D3DERR_INVALIDCALL;

    // The picture must fit the device's largest texture and the texture
    // memory left, checked before its pixels are decoded.
    D3DFORMAT chosen = ChooseFormat(format);
    platform::d3dx::ImageLimits limits;
    D3DCAPS8 caps;
    if (SUCCEEDED(device->GetDeviceCaps(&caps))) {
        // One side limit applies to both dimensions, so the smaller of the two maximums is used.
        uint32_t side = caps.MaxTextureWidth < caps.MaxTextureHeight ? caps.MaxTextureWidth : caps.MaxTextureHeight;
        if (side > 0 && side < limits.maxSide) limits.maxSide = side;
    }
    // Counts 4 bytes per texel even if a 16-bit format was chosen, which also covers the fallback
    // to A8R8G8B8 below. With 64 MB free, 16,777,216 texels are allowed.
    uint64_t texels = device->GetAvailableTextureMem() / BytesPerTexel(D3DFMT_A8R8G8B8);
    if (texels < limits.maxTexels) limits.maxTexels = texels;

    DecodedImage image;
    HRESULT hr;
    {
        // The inner block ends the scope object's life as soon as decoding returns.
        platform::d3dx::ScopedImageLimits scope(limits);
        hr = platform::d3dx::DecodeImage(static_cast<const uint8_t*>(srcData), srcDataSize, &image);
    }
    if (FAILED(hr)) return hr;

    // A key of 0 turns keying off. The comparison includes alpha, so 0xFFFF00FF clears opaque
    // magenta but not the same colour at alpha 0x80. It runs before packing, while the channels
    // still have 8 bits.
    if (colorKey != 0) {
        for (uint32_t& t : image.argb)
            if (t == colorKey) t = 0x00000000u;
    }

    IDirect3DTexture8* tex = nullptr;
    hr = device->CreateTexture(image.width, image.height, 1, usage, chosen, pool, &tex);
    if ((FAILED(hr) || !tex) && chosen != D3DFMT_A8R8G8B8) {
        // `chosen` must change along with the retry, because FillTexture lays out texels by it.
        chosen = D3DFMT_A8R8G8B8;
        hr = device->CreateTexture(image.width, image.height, 1, usage, chosen, pool, &tex);
    }
    if (FAILED(hr) || !tex) {
        platform::d3dx::SetLoadError("the texture cannot be created (%ux%u)", image.width, image.height);
        return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
    }

    hr = FillTexture(tex, image, chosen);
    if (FAILED(hr)) {
        platform::d3dx::SetLoadError("the texture cannot be filled");
        tex->Release();
        return hr;
    }
    // Filled on success alone. Format describes the decoded file, which can differ from the format
    // of the texture.
    if (srcInfo) {
        srcInfo->Width = image.width;
        srcInfo->Height = image.height;
        srcInfo->Depth = 1;
        srcInfo->MipLevels = 1;
        srcInfo->Format = image.fileFormat;
        srcInfo->ResourceType = D3DRTYPE_TEXTURE;
        srcInfo->ImageFileFormat = image.fileType;
    }
    *texture = tex;
    return D3D_OK;
}

const char* D3DXGetLastLoadError() { return platform::d3dx::LoadError(); }

// The unknown format resolves to A8R8G8B8, and the zero colour key leaves the texels as decoded.
HRESULT D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE8 device, LPCVOID srcData, UINT srcDataSize,
                                          LPDIRECT3DTEXTURE8* texture) {
    return D3DXCreateTextureFromFileInMemoryEx(device, srcData, srcDataSize, D3DX_DEFAULT, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, nullptr, nullptr, texture);
}
