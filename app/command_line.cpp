#include "app/command_line.h"

#include <cctype>

#include "app/application.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  kairomi                                             the aquarium in a window\n"
    "  kairomi /s | -s | --screensaver                     the screensaver: the tank on the whole screen until a key or the mouse moves\n"
    "  kairomi /c | -c | --screensaver-settings            the screensaver settings dialog, modal\n"
    "  kairomi /c:ID | --screensaver-settings --parent ID  the same dialog for the chooser window ID, modeless (it keeps no owner)\n"
    "  kairomi /p ID | /p:ID | --screensaver-preview ID    the still preview inside the window ID, until that window goes\n"
    "  kairomi -h | --help                                 this text\n"
    "ID is a native window id, decimal or 0x-hex; short options take / or - and any case.\n";

// What one word names.
enum Option { kNone, kHelp, kSaver, kSettings, kPreview, kParent };

// A window id: decimal or 0x-hex, 1 to 0xFFFFFFFF, nothing else around it.
bool ParseWindowId(const std::string& text, unsigned long* id) {
    size_t start = 0;
    unsigned long base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        start = 2;
        base = 16;
    }
    if (start >= text.size()) return false;
    unsigned long value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned long digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * base + digit;
        if (value > 0xFFFFFFFFul) return false;
    }
    if (value == 0) return false;
    *id = value;
    return true;
}

CommandLine Fail(const std::string& error) {
    CommandLine result;
    result.action = kCommandError;
    result.error = error;
    return result;
}

}  // namespace

CommandLine ParseCommandLine(int count, const char* const* words) {
    int mode = kModeApplication;
    std::string modeWord;  // the word that chose the mode, for messages
    bool help = false;
    bool haveWindow = false, haveParent = false;
    unsigned long window = 0;

    for (int i = 0; i < count; ++i) {
        const std::string word = words[i] ? words[i] : "";
        Option option = kNone;
        std::string name = word;  // the option without its attached value
        std::string value;
        bool attached = false;    // the value came with the word ("/p:ID", "--parent=ID")

        if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
            const size_t equals = word.find('=');
            if (equals != std::string::npos) {
                name = word.substr(0, equals);
                value = word.substr(equals + 1);
                attached = true;
            }
            if (name == "--help") option = kHelp;
            else if (name == "--screensaver") option = kSaver;
            else if (name == "--screensaver-settings") option = kSettings;
            else if (name == "--screensaver-preview") option = kPreview;
            else if (name == "--parent") option = kParent;
            else return Fail("unknown option '" + name + "'");
            if (attached && option != kPreview && option != kParent)
                return Fail("'" + name + "' takes no value");
        } else if (word.size() >= 2 && (word[0] == '/' || word[0] == '-') &&
                   (word.size() == 2 || word[2] == ':')) {
            name = word.substr(0, 2);
            if (word.size() > 2) {
                value = word.substr(3);
                attached = true;
            }
            switch (std::tolower(static_cast<unsigned char>(word[1]))) {
            case 'h': option = kHelp; break;
            case 's': option = kSaver; break;
            case 'c': option = kSettings; break;
            case 'p': option = kPreview; break;
            default: return Fail("unknown option '" + name + "'");
            }
            if (attached && option != kSettings && option != kPreview)
                return Fail("'" + name + "' takes no window");
        } else if (!word.empty() && (word[0] == '/' || word[0] == '-')) {
            return Fail("unknown option '" + word + "'");
        } else {
            return Fail("unexpected word '" + word + "'");
        }

        if (option == kHelp) {
            help = true;
            continue;
        }
        if (option != kParent) {
            if (!modeWord.empty()) return Fail("one mode at a time: '" + modeWord + "' and '" + name + "'");
            modeWord = name;
            mode = option == kSaver ? kModeScreensaver
                   : option == kSettings ? kModeSaverDialogModal
                                         : kModeSaverPreview;
        }
        // The window: attached to the word, or the next word for the preview
        // and --parent (the settings' short form takes it only as /c:ID).
        const bool takesNext = option == kPreview || option == kParent;
        if (!attached && takesNext) {
            if (i + 1 >= count) return Fail("'" + name + "' needs the id of a window");
            value = words[i + 1] ? words[i + 1] : "";
            ++i;
        } else if (!attached) {
            continue;
        }
        unsigned long id = 0;
        if (value.empty()) return Fail("'" + name + "' needs the id of a window");
        if (!ParseWindowId(value, &id)) return Fail("'" + value + "' is not a window id (decimal or 0x-hex)");
        if (haveWindow) return Fail("a window is given twice");
        haveParent = haveParent || option == kParent;
        haveWindow = true;
        window = id;
    }

    CommandLine result;
    if (help) {
        if (count != 1) return Fail("'--help' takes nothing else");
        result.action = kCommandHelp;
        return result;
    }
    if (haveParent && mode != kModeSaverDialogModal) return Fail("'--parent' goes only with '--screensaver-settings'");
    // A settings dialog that knows its chooser's window runs modeless.
    if (mode == kModeSaverDialogModal && haveWindow) mode = kModeSaverDialogModeless;
    result.mode = mode;
    result.window = haveWindow ? window : 0;
    return result;
}

const char* CommandLineUsage() { return kUsage; }
