// Path shim: Windows-style paths of the program -> host paths.
#include "platform/internal/paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/win32.h"

namespace platform {

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` equal to `name` without regard to ASCII case; the
// smallest such name when several differ only in case, so the choice never
// depends on the directory order. Empty when none.
std::string MatchInFolder(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::string best;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) != 0) continue;
        if (best.empty() || strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
    }
    closedir(dir);
    return best;
}

}  // namespace

std::string ResolvePath(const char* path) {
    if (!path) return std::string();
    std::string converted(path);
    for (char& c : converted) {
        if (c == '\\') c = '/';
    }
    if (converted.empty() || Exists(converted)) return converted;

    // Walk the components, keeping each that exists as written and replacing
    // a missing one by its case-insensitive match. From the first component
    // that matches nothing, the rest is kept as given.
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= converted.size()) {
        size_t end = converted.find('/', pos);
        if (end == std::string::npos) end = converted.size();
        if (end > pos) parts.push_back(converted.substr(pos, end - pos));
        pos = end + 1;
    }
    std::string result = converted[0] == '/' ? "/" : "";
    bool matching = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string chosen = part;
        if (matching && part != "." && part != ".." && !Exists(result + part)) {
            std::string found = MatchInFolder(result, part);
            if (found.empty()) {
                matching = false;
            } else {
                chosen = found;
            }
        }
        result += chosen;
        if (i + 1 < parts.size()) result += '/';
    }
    if (converted.back() == '/' && !result.empty() && result.back() != '/') result += '/';
    return result;
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>* out) {
    if (!out) return false;
    out->clear();
    if (!path) return false;
    std::string resolved = ResolvePath(path);
    FILE* file = fopen(resolved.c_str(), "rb");
    if (!file) return false;
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        fclose(file);
        return false;
    }
    // Media files are small; anything past 1 GiB is not one of ours.
    const long long kLimit = 1ll << 30;
    if (st.st_size > kLimit) {
        fclose(file);
        return false;
    }
    std::vector<unsigned char> data;
    data.reserve(static_cast<size_t>(st.st_size));
    unsigned char chunk[65536];
    for (;;) {
        size_t got = fread(chunk, 1, sizeof chunk, file);
        if (got > 0) {
            if (static_cast<long long>(data.size() + got) > kLimit) {
                fclose(file);
                return false;
            }
            data.insert(data.end(), chunk, chunk + got);
        }
        if (got < sizeof chunk) break;
    }
    bool failed = ferror(file) != 0;
    fclose(file);
    if (failed) return false;
    out->swap(data);
    return true;
}

}  // namespace platform

FILE* PlatformFopen(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    return fopen(platform::ResolvePath(path).c_str(), mode);
}
