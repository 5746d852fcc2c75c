// pack_file DESTINATION SOURCE: packs SOURCE into DESTINATION in the texture
// pack format (created or replaced).
#include <cstdio>

#include "media/packed_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_file DESTINATION SOURCE\n");
        return 2;
    }
    if (!PackFile(argv[1], argv[2])) {
        std::fprintf(stderr, "pack_file: cannot pack %s into %s\n", argv[2], argv[1]);
        return 1;
    }
    return 0;
}
