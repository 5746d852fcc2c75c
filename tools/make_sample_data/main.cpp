// make_sample_data DATA_DIR [--preview DIR]
// Writes the sample data folder: interface sheets and tank textures in packs,
// meshes, fish bodies, collision hulls, the glyph atlas and the sounds. The
// folder is written beside itself and renamed into place, so a failed run
// never leaves half a folder behind. An existing folder is replaced only when
// it is this program's own earlier output (its marker file, written last, is
// there); anything else is left alone.
#include "tools/make_sample_data/gen.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* kFontPath = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

const char kUsage[] =
    "usage: make_sample_data DATA_DIR [--preview DIR]\n"
    "       make_sample_data --preview DIR\n"
    "  DATA_DIR       the data folder to write\n"
    "  --preview DIR  PNG previews of the pictures, over a checker, into DIR\n"
    "  -h, --help     this text\n"
    "A folder that exists is replaced only when this program made it.\n";

// Written last into every folder this program makes, so that a folder is
// known as its own output when it is asked to write there again.
const char kMarker[] = ".make_sample_data";
const char kMarkerText[] = "written by make_sample_data; replaced whole at its next run\n";
// The build touches this file in the data folder after a run. Data folders
// of builds from before the marker hold it and nothing but generated files.
const char kBuildStamp[] = ".stamp";

[[noreturn]] void UsageError(const std::string& what) {
    std::fprintf(stderr, "make_sample_data: %s\n%s", what.c_str(), kUsage);
    std::exit(2);
}

bool WriteFile(const fs::path& path, const gen::Bytes& b) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool written = b.empty() || std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && written;
}

// The target without a trailing separator ("data/" is "data").
fs::path Target(const std::string& given) {
    fs::path target = fs::path(given).lexically_normal();
    if (target.filename().empty()) target = target.parent_path();
    return target;
}

std::string RealPath(const fs::path& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return std::string();
    std::string result = real;
    std::free(real);
    return result;
}

// Whether `folder` holds only files named in `made` (and the build's stamp):
// the output of a run from before the marker.
bool OnlyMadeFiles(const fs::path& folder, const std::map<std::string, gen::Bytes>& made) {
    std::error_code ec;
    if (!fs::exists(folder / kBuildStamp, ec)) return false;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        fs::file_status st = it->symlink_status(ec);
        if (ec) return false;
        if (fs::is_directory(st)) continue;
        if (!fs::is_regular_file(st)) return false;
        std::string name = it->path().lexically_relative(folder).generic_string();
        if (name != kBuildStamp && made.find(name) == made.end()) return false;
    }
    return !ec;
}

// Why `target` may not be replaced, or empty when it may. `made` is null
// before the files are made: a folder that could be an older run's output
// then passes, to be judged again once they are known.
std::string Refusal(const fs::path& target, const std::map<std::string, gen::Bytes>* made) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) return std::string();
        return std::string("it cannot be looked at: ") + std::strerror(errno);
    }
    if (S_ISLNK(st.st_mode)) return "it is a link";
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    // The current folder and its parents are never replaced, whatever they hold.
    std::string real = RealPath(target);
    std::string here = RealPath(".");
    if (real.empty() || here.empty()) return "its real path cannot be resolved";
    if (real == "/" || here == real || here.rfind(real + "/", 0) == 0)
        return "it is the current folder or one of its parents";
    struct stat marker;
    if (lstat((target / kMarker).c_str(), &marker) == 0 && S_ISREG(marker.st_mode)) return std::string();
    std::error_code ec;
    if (fs::is_empty(target, ec) && !ec) return std::string();
    if (!made) {
        if (lstat((target / kBuildStamp).c_str(), &marker) == 0 && S_ISREG(marker.st_mode)) return std::string();
    } else if (OnlyMadeFiles(target, *made)) {
        return std::string();
    }
    return std::string("it was not made by make_sample_data (it has no ") + kMarker + ")";
}

[[noreturn]] void Refuse(const fs::path& target, const std::string& why) {
    std::fprintf(stderr, "make_sample_data: will not replace '%s': %s; nothing in it was touched\n",
                 target.c_str(), why.c_str());
    std::exit(1);
}

// Writes `files` into a new folder beside `target`, the marker last, then
// puts it in place of `target`.
void Publish(const fs::path& target, const std::map<std::string, gen::Bytes>& files) {
    std::string why = Refusal(target, &files);
    if (!why.empty()) Refuse(target, why);
    fs::path parent = target.parent_path();
    if (parent.empty()) parent = ".";
    std::error_code ec;
    fs::create_directories(parent, ec);
    std::string pattern = (parent / (target.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) gen::Fail("cannot make a folder beside " + target.string() + ": " + std::strerror(errno));
    fs::path temp = buffer.data();
    chmod(temp.c_str(), 0755);  // as a folder made with mkdir would be
    bool written = true;
    for (const auto& [name, bytes] : files) {
        if (!WriteFile(temp / name, bytes)) {
            why = "cannot write " + (temp / name).string();
            written = false;
            break;
        }
    }
    if (written && !WriteFile(temp / kMarker, gen::Bytes(kMarkerText, kMarkerText + sizeof(kMarkerText) - 1))) {
        why = "cannot write " + (temp / kMarker).string();
        written = false;
    }
    if (written) {
        fs::remove_all(target, ec);
        if (ec) why = "cannot remove the old " + target.string() + ": " + ec.message();
        else fs::rename(temp, target, ec);
        if (ec && why.empty()) why = "cannot move the folder into place: " + ec.message();
        written = !ec;
    }
    if (!written) {
        fs::remove_all(temp, ec);
        gen::Fail(why);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string dataDir, previewDir;
    bool havePreview = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--preview") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') UsageError("'--preview' needs a folder");
            if (havePreview) UsageError("'--preview' is given twice");
            previewDir = argv[++i];
            havePreview = true;
        } else if (!a.empty() && a[0] == '-') {
            UsageError("unknown option '" + a + "'");
        } else if (a.empty()) {
            UsageError("an empty folder name");
        } else if (dataDir.empty()) {
            dataDir = a;
        } else {
            UsageError("one data folder at a time: '" + dataDir + "' and '" + a + "'");
        }
    }
    if (dataDir.empty() && previewDir.empty()) UsageError("no folder to write");
    // Refuse before the work, and again before writing.
    if (!dataDir.empty()) {
        std::string why = Refusal(Target(dataDir), nullptr);
        if (!why.empty()) Refuse(Target(dataDir), why);
    }
    if (!previewDir.empty()) {
        std::string why = Refusal(Target(previewDir), nullptr);
        if (!why.empty()) Refuse(Target(previewDir), why);
        if (!dataDir.empty() && Target(previewDir) == Target(dataDir)) UsageError("the data and preview folders are one");
    }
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

    if (!dataDir.empty()) Publish(Target(dataDir), out.files);
    if (!previewDir.empty()) {
        // Pictures are shown over a grey checker so white ink and alpha can be seen.
        std::map<std::string, gen::Bytes> pictures;
        for (const auto& [name, im] : out.previews) {
            gen::Image shown(im.w, im.h);
            for (int y = 0; y < im.h; ++y)
                for (int x = 0; x < im.w; ++x)
                    shown.Set(x, y, ((x / 8 + y / 8) % 2) ? gen::Col(0.35f, 0.38f, 0.42f) : gen::Col(0.45f, 0.48f, 0.52f));
            gen::Composite(shown, im, 0, 0);
            pictures[name + ".png"] = gen::EncodePng(shown, false);
        }
        Publish(Target(previewDir), pictures);
    }
    return 0;
}
