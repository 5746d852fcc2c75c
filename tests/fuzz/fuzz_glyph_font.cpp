// The glyph code table fid.dat, loaded from a data folder and used to lay
// out a line of text.
#include "media/glyph_text.h"
#include "media/texture_manager.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWriteFile("font/periphery/fid.dat", data, size);
    RecordingDevice* device = FuzzDevice();
    CTextureManager textures;
    LoadGlyphFont(device, &textures, (FuzzFolder() + "font/").c_str());
    {
        CGlyphText text(16);
        const D3DXVECTOR2 position(10.0f, 20.0f);
        const WCHAR* line = u"水槽の魚 Aa1";
        text.Build(640.0f, 480.0f, &position, &line, 1, 0xFFFFFFFF, 1.0f);
        text.Draw(device);
    }
    ReleaseGlyphFont();
    textures.FreeAll();
    return 0;
}
