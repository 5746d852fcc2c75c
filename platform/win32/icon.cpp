// user32 icons: the program's own icon resources, and the window icon a
// class gives its top-level windows.
#include <cstring>
#include <map>
#include <new>
#include <set>

#include "platform/icons.h"
#include "platform/win32/win32_internal.h"

namespace platform {
namespace win32 {

namespace {

const IconTemplate* g_templates = nullptr;
int g_templateCount = 0;

struct IconObject {
    int id;
    SDL_Surface* largest;  // what the desktop is given; it scales as it needs
};

// Loaded icons are shared and live as long as the process, as LoadIcon's are.
std::map<int, IconObject*>& g_icons = *new std::map<int, IconObject*>;
std::set<IconObject*>& g_iconSet = *new std::set<IconObject*>;

const IconTemplate* FindIconTemplate(int id) {
    for (int i = 0; i < g_templateCount; ++i) {
        if (g_templates[i].id == id) return &g_templates[i];
    }
    return nullptr;
}

}  // namespace

void ApplyClassIcon(SDL_Window* window, HICON icon) {
    IconObject* object = reinterpret_cast<IconObject*>(icon);
    if (!window || !object || !g_iconSet.count(object) || !object->largest) return;
    SDL_SetWindowIcon(window, object->largest);
}

HICON LoadIconById(int id);

HICON ProgramIcon() {
    const IconTemplate* first = nullptr;
    for (int i = 0; i < g_templateCount; ++i) {
        if (!first || g_templates[i].id < first->id) first = &g_templates[i];
    }
    return first ? LoadIconById(first->id) : nullptr;
}

}  // namespace win32

void RegisterIconTemplates(const IconTemplate* templates, int count) {
    win32::g_templates = templates;
    win32::g_templateCount = templates && count > 0 ? count : 0;
}

}  // namespace platform

namespace w32 = platform::win32;

namespace platform {
namespace win32 {

HICON LoadIconById(int id) {
    auto it = g_icons.find(id);
    if (it != g_icons.end()) return reinterpret_cast<HICON>(it->second);
    const IconTemplate* icon = FindIconTemplate(id);
    const IconImageTemplate* largest = nullptr;
    for (int i = 0; icon && i < icon->imageCount; ++i) {
        const IconImageTemplate& image = icon->images[i];
        if (image.size > 0 && image.size <= 1024 && image.argb && (!largest || image.size > largest->size))
            largest = &image;
    }
    if (!largest) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, largest->size, largest->size, 32, SDL_PIXELFORMAT_ARGB8888);
    IconObject* object = surface ? new (std::nothrow) IconObject{id, surface} : nullptr;
    if (!object) {
        if (surface) SDL_FreeSurface(surface);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    for (int y = 0; y < largest->size; ++y) {
        std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, largest->argb + y * largest->size,
                    static_cast<size_t>(largest->size) * 4);
    }
    g_icons[id] = object;
    g_iconSet.insert(object);
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<HICON>(object);
}

}  // namespace win32
}  // namespace platform

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    // Only the program's own icons exist, by number; the system's shapes
    // (no instance) and named resources do not.
    if (instance == nullptr || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return w32::LoadIconById(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
}
