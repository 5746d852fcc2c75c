// gdi32: stock objects.
#include "platform/win32.h"

namespace {

struct StockObject {
    int index;
};

StockObject g_stock[] = {{WHITE_BRUSH}, {LTGRAY_BRUSH}, {GRAY_BRUSH}, {DKGRAY_BRUSH}, {BLACK_BRUSH}, {NULL_BRUSH}};

}  // namespace

HGDIOBJ GetStockObject(int object) {
    for (StockObject& s : g_stock) {
        if (s.index == object) return reinterpret_cast<HGDIOBJ>(&s);
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    // Stock objects are never deleted; deleting one is harmless, as on Windows.
    for (StockObject& s : g_stock) {
        if (reinterpret_cast<HGDIOBJ>(&s) == object) return TRUE;
    }
    return FALSE;
}
