// make_sample_data DATA_DIR [--preview DIR]
// Writes the sample data folder: interface sheets and tank textures in packs,
// meshes, fish bodies, collision hulls, the glyph atlas and the sounds. The
// folder is written beside itself and renamed into place, so a failed run
// never leaves half a folder behind.
#include "tools/make_sample_data/gen.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* kFontPath = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

void WriteFile(const fs::path& path, const gen::Bytes& b) {
    fs::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) gen::Fail("cannot write " + path.string());
    if (!b.empty() && std::fwrite(b.data(), 1, b.size(), f) != b.size()) gen::Fail("cannot write " + path.string());
    if (std::fclose(f) != 0) gen::Fail("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv) {
    std::string dataDir, previewDir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--preview" && i + 1 < argc) previewDir = argv[++i];
        else if (dataDir.empty()) dataDir = a;
        else gen::Fail("usage: make_sample_data DATA_DIR [--preview DIR]");
    }
    if (dataDir.empty() && previewDir.empty()) gen::Fail("usage: make_sample_data DATA_DIR [--preview DIR]");
    std::string font = kFontPath;
    if (!gen::FontInit(font))
        gen::Fail("cannot open the font " + font + " (install the Debian package fonts-vlgothic)");

    gen::Output out;
    out.wantPreview = !previewDir.empty();
    // Textures first: the rock pictures and the sheets show the meshes.
    gen::MakeTankTextures(out);
    gen::MakeCreatureTextures(out);
    gen::MakeMeshes(out);
    gen::MakeRockPictures(out);
    gen::MakeSheets(out);
    gen::MakeGlyphAtlas(out);
    gen::MakeSounds(out);
    gen::MakePacks(out);
    if (out.wantPreview) gen::MakeMeshPreviews(out);
    gen::FontDone();

    if (!dataDir.empty()) {
        fs::path target = fs::path(dataDir);
        if (target.filename().empty()) target = target.parent_path();
        fs::path temp = target;
        temp += ".tmp";
        std::error_code ec;
        fs::remove_all(temp, ec);
        for (const auto& [name, bytes] : out.files) WriteFile(temp / name, bytes);
        fs::remove_all(target, ec);
        fs::rename(temp, target, ec);
        if (ec) gen::Fail("cannot move the data folder into place: " + ec.message());
    }
    if (!previewDir.empty()) {
        fs::create_directories(previewDir);
        // Pictures are shown over a grey checker so white ink and alpha can be seen.
        for (const auto& [name, im] : out.previews) {
            gen::Image shown(im.w, im.h);
            for (int y = 0; y < im.h; ++y)
                for (int x = 0; x < im.w; ++x)
                    shown.Set(x, y, ((x / 8 + y / 8) % 2) ? gen::Col(0.35f, 0.38f, 0.42f) : gen::Col(0.45f, 0.48f, 0.52f));
            gen::Composite(shown, im, 0, 0);
            WriteFile(fs::path(previewDir) / (name + ".png"), gen::EncodePng(shown, false));
        }
    }
    return 0;
}
