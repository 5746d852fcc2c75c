// The packed (LZ) file reader on a file holding the input.
#include "media/packed_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = FuzzWriteFile("input.dat", data, size);
    BYTE* allocation = nullptr;
    BYTE* decoded = nullptr;
    DWORD length = 0;
    if (ReadPackedFile(path.c_str(), &allocation, &decoded, &length)) {
        // Touch every byte, so a length past the allocation shows.
        volatile BYTE sum = 0;
        for (DWORD i = 0; i < length; ++i) sum = sum + decoded[i];
    }
    delete[] allocation;
    return 0;
}
