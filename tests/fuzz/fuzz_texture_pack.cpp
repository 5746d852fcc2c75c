// A texture pack: the input is the pack's decoded contents (the table and the
// images), stored as a packed file of literals so every input byte reaches the
// table reader; then the pack is loaded, searched and restored as after a
// device reset.
#include <vector>

#include "media/packed_file.h"
#include "media/texture_manager.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<uint8_t> StoreAsLiterals(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(4 + (9 * size + 7) / 8, 0);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(size >> (8 * i));
    size_t bit = 32;
    for (size_t i = 0; i < size; ++i) {
        ++bit;  // the literal flag, 0
        for (int b = 7; b >= 0; --b, ++bit)
            if ((data[i] >> b) & 1) out[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> packed = StoreAsLiterals(data, size);
    FuzzWriteFile("pack/fuzz.dat", packed.data(), packed.size());
    RecordingDevice* device = FuzzDevice();
    {
        CTextureManager textures;
        // Folders are given as the program gives them, with backslashes.
        textures.SetFolder((FuzzFolder() + "pack\\").c_str());
        if (textures.AddPack(device, "fuzz.dat", 1)) {
            textures.GetTexture(device, "sand.dds", 1);
            textures.ReleaseDeviceTextures();
            textures.RestoreDeviceTextures(device);
        }
        textures.FreeAll();
    }
    return 0;
}
