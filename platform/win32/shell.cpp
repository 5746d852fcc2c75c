// shell32: the application-data folder and the shell allocator.
#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32.h"

// An item list holds one folder path (with '/' separators), allocated with
// malloc so the shell allocator's Free releases it.
struct _ITEMIDLIST {
    unsigned magic;
    // This one char is already counted in sizeof, so it holds the terminator when the path length
    // is added on allocation.
    char path[1];
};

namespace {

// Written into each new list and checked before SHGetPathFromIDListA reads the path behind it.
constexpr unsigned kItemListMagic = 0x4c444950u;

class ShellAllocator : public IMalloc {
public:
    // Offers no further interface, not even IUnknown, and clears the caller's pointer.
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    // One static allocator; the count is real but never frees it.
    ULONG AddRef() override { return ++count_; }
    // The count stops at 1: from 2 it drops to 1, and further calls keep returning 1.
    ULONG Release() override { return count_ > 1 ? --count_ : 1; }
    // malloc(0) may return null, which a caller would take for a failure, so zero asks for one
    // byte.
    void* Alloc(SIZE_T size) override { return malloc(size ? size : 1); }
    void* Realloc(void* block, SIZE_T size) override { return realloc(block, size ? size : 1); }
    void Free(void* block) override { free(block); }
    SIZE_T GetSize(void*) override { return static_cast<SIZE_T>(-1); }
    int DidAlloc(void*) override { return -1; }
    void HeapMinimize() override {}

private:
    ULONG count_ = 1;
};

ShellAllocator g_allocator;

// Creates each missing folder of an absolute path, owner-only as the XDG
// rules ask for the data home.
bool MakeFolders(const std::string& path) {
    // Starting at 1 skips the root slash, and running to size() includes the last component:
    // "/a/b" tries "/a" at 2 and "/a/b" at 4.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string prefix = path.substr(0, pos);
        struct stat st;
        if (stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        // Another process may create the folder between stat and mkdir, so EEXIST is no failure.
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Takes XDG_DATA_HOME, else derives the folder from HOME or the user database; relative values are
// passed over, and empty means no home was found.
std::string DataHome() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = getenv("HOME");
    std::string base;
    if (home && home[0] == '/') {
        base = home;
    } else {
        struct passwd entry;
        struct passwd* result = nullptr;
        char buffer[4096];
        // The entry's strings live in buffer, so pw_dir is copied into base before this block
        // ends.
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result && result->pw_dir &&
            result->pw_dir[0] == '/') {
            base = result->pw_dir;
        }
    }
    if (base.empty()) return std::string();
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/.local/share";
}

}  // namespace

HRESULT SHGetMalloc(LPMALLOC* allocator) {
    if (!allocator) return E_INVALIDARG;
    g_allocator.AddRef();
    *allocator = &g_allocator;
    return S_OK;
}

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list) {
    if (!list) return E_INVALIDARG;
    *list = nullptr;
    // The create flag makes no difference, since the folders are made either way.
    int kind = folder & ~CSIDL_FLAG_CREATE;
    if (kind != CSIDL_APPDATA && kind != CSIDL_LOCAL_APPDATA) return E_INVALIDARG;
    std::string path = DataHome();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty() || !MakeFolders(path)) return E_FAIL;
    // The caller owns the list and releases it through the shell allocator or CoTaskMemFree.
    _ITEMIDLIST* item = static_cast<_ITEMIDLIST*>(malloc(sizeof(_ITEMIDLIST) + path.size()));
    if (!item) return E_OUTOFMEMORY;
    item->magic = kItemListMagic;
    memcpy(item->path, path.c_str(), path.size() + 1);
    *list = item;
    return S_OK;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path) {
    if (!path) return FALSE;
    path[0] = '\0';
    if (!list || list->magic != kItemListMagic) return FALSE;
    size_t length = strlen(list->path);
    // MAX_PATH counts the terminator, so 259 characters is the longest path that fits.
    if (length >= MAX_PATH) return FALSE;
    for (size_t i = 0; i <= length; ++i) path[i] = list->path[i] == '/' ? '\\' : list->path[i];
    return TRUE;
}

void CoTaskMemFree(LPVOID block) { free(block); }
