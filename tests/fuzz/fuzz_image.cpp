// The D3DX texture decoders (DDS, TGA, BMP, PNG, JPEG), chosen by content as
// the loaders choose them, into a texture of the fake device.
#include "platform/d3dx8.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IDirect3DTexture8* texture = nullptr;
    D3DXIMAGE_INFO info;
    D3DXCreateTextureFromFileInMemoryEx(FuzzDevice(), data, static_cast<UINT>(size), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                        D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR,
                                        0xFF000000, &info, nullptr, &texture);
    if (texture) texture->Release();
    return 0;
}
