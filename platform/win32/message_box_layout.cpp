// Message boxes drawn by the layer's dialog engine: the box's template is
// laid out here from its caption, text and buttons, in the dialog font.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/win32.h"
#include "platform/win32/dialog_engine.h"
#include "platform/win32/win32_internal.h"

namespace platform {
namespace win32 {

namespace {

struct BoxAnswers {
    std::vector<int> ids;
    int escapeId;
};

INT_PTR CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
        return TRUE;
    }
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
    const BoxAnswers* answers = reinterpret_cast<const BoxAnswers*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!answers) return FALSE;
    int id = LOWORD(wParam);
    // Closing the box is its cancel command; a box without Cancel takes
    // that as its Escape answer (OK for an OK box), and one without either
    // stays open.
    if (std::find(answers->ids.begin(), answers->ids.end(), id) == answers->ids.end()) {
        if (id != IDCANCEL || answers->escapeId == 0) return TRUE;
        id = answers->escapeId;
    }
    EndDialog(hwnd, id);
    return TRUE;
}

// Characters, not bytes, of UTF-8 text.
int CharacterCount(const char* text) {
    int n = 0;
    for (const char* p = text; p && *p; ++p) n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    return n;
}

int MessageBoxWidthForCaption(const char* caption) {
    // The window manager writes the caption in its own font, which the
    // layer cannot measure: a wide letter for each character, and room for
    // the title bar's icon and buttons.
    const int perCharacter = 14, titleButtons = 96;
    return CharacterCount(caption) * perCharacter + titleButtons;
}

}  // namespace

int DialogMessageBox(HWND owner, const char* caption, const char* text, const MessageBoxButton* buttons, int count,
                     int escapeId) {
    if (!buttons || count <= 0 || count > 3) return -1;
    DialogTemplate tpl = {};
    tpl.caption = caption;
    tpl.pointSize = 9;
    tpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Without the font the text could not be read.
    const int px = DialogFontPixels(tpl.pointSize);
    if (!EnsureVideo() || !DialogFontAvailable(px)) return -1;
    // Sizes in pixels of the dialog font, turned into dialog units below.
    const int baseX = (px + 1) / 2, baseY = px + 1;
    const int margin = 14, lineStep = px + 6, buttonWidth = 80, buttonHeight = 24, gap = 8;
    std::vector<std::string> lines;
    std::string rest = text ? text : "";
    for (size_t start = 0;;) {
        size_t end = rest.find('\n', start);
        lines.push_back(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos || lines.size() >= 32) break;
        start = end + 1;
    }
    int textWidth = 0;
    for (const std::string& line : lines) textWidth = std::max(textWidth, DialogTextWidth(line, px) + 2);
    int buttonsWidth = count * buttonWidth + (count - 1) * gap;
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRect(&frame, tpl.style, FALSE);
    int captionWidth = MessageBoxWidthForCaption(caption) - (frame.right - frame.left) - 2 * margin;
    int width = std::min(std::max({textWidth, buttonsWidth, captionWidth, 220}) + 2 * margin, 1200);
    int buttonsTop = margin + static_cast<int>(lines.size()) * lineStep + margin;
    int height = buttonsTop + buttonHeight + margin;
    auto unitsX = [&](int pixels) { return static_cast<short>((pixels * 4 + baseX - 1) / baseX); };
    auto unitsY = [&](int pixels) { return static_cast<short>((pixels * 8 + baseY - 1) / baseY); };
    tpl.cx = unitsX(width);
    tpl.cy = unitsY(height);
    std::vector<DialogItemTemplate> items;
    for (size_t i = 0; i < lines.size(); ++i) {
        items.push_back(DialogItemTemplate{-1, DIALOG_CLASS_STATIC, lines[i].c_str(), 0, unitsX(margin),
                                           unitsY(margin + static_cast<int>(i) * lineStep), unitsX(width - 2 * margin),
                                           unitsY(lineStep)});
    }
    BoxAnswers answers;
    answers.escapeId = escapeId;
    int left = (width - buttonsWidth) / 2;
    for (int i = 0; i < count; ++i) {
        answers.ids.push_back(buttons[i].id);
        // The keyboard starts at the first button, which is the default.
        DWORD style = WS_TABSTOP | static_cast<DWORD>(buttons[i].isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        items.push_back(DialogItemTemplate{buttons[i].id, DIALOG_CLASS_BUTTON, buttons[i].label, style,
                                           unitsX(left + i * (buttonWidth + gap)), unitsY(buttonsTop),
                                           unitsX(buttonWidth), unitsY(buttonHeight)});
    }
    tpl.items = items.data();
    tpl.itemCount = static_cast<int>(items.size());
    return static_cast<int>(RunBoxDialog(&tpl, owner, BoxProc, reinterpret_cast<LPARAM>(&answers), escapeId));
}

}  // namespace win32
}  // namespace platform
