/*
 * Makes a uniquely named directory, hands out paths beneath it and deletes the whole tree on
 * destruction. The stored path ends in '/', so names are joined to it by plain concatenation; an
 * empty one marks a failed creation, which the destructor then skips.
 */
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

TempFolder::TempFolder(const std::string& name) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kairomi_" + name + "_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy:
    // "sound" without TMPDIR starts as "/tmp/kairomi_sound_XXXXXX".
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) path_ = std::string(buffer.data()) + "/";
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Backslashed() const {
    return path_.empty() ? path_ : path_.substr(0, path_.size() - 1) + "\\";
}

std::string TempFolder::Folder(const std::string& name) const {
    std::string full = path_ + name;
    std::error_code ignored;
    std::filesystem::create_directories(full, ignored);
    if (full.empty() || full.back() != '/') full += "/";
    return full;
}

std::string TempFolder::Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    const std::string full = path_ + name;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ignored);
    std::FILE* f = std::fopen(full.c_str(), "wb");
    if (!f) return std::string();
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is tested first so that the handle is closed even after a short write; buffered data
    // may also fail only here.
    if (std::fclose(f) != 0 || !ok) return std::string();
    return full;
}

std::string TempFolder::Write(const std::string& name, const std::string& text) const {
    return Write(name, std::vector<unsigned char>(text.begin(), text.end()));
}
