#include "app/command_line.h"

#include <cctype>

#include "app/application.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  kairomi                                             the aquarium in a window\n"
    "  kairomi /s | -s | --screensaver                     the screensaver: the tank on the whole screen; a key or a mouse\n"
    "                                                      move asks to end it, and the next key or click ends it\n"
    "  kairomi /c | -c | --screensaver-settings            the screensaver settings dialog, modal\n"
    "  kairomi /c:ID | --screensaver-settings --parent ID  the same dialog for the chooser window ID, modeless (it keeps no owner)\n"
    "  kairomi /p ID | /p:ID | --screensaver-preview ID    the still preview inside the window ID, until that window goes\n"
    "  kairomi -h | --help                                 this text\n"
    "ID is a native window id, decimal or 0x-hex; short options take / or - and any case.\n"
    "Every mode needs an X display; without one, start it under Xvfb (xvfb-run kairomi).\n";

// What one word names.
enum Option { kNone, kHelp, kSaver, kSettings, kPreview, kParent };

// A window id: decimal or 0x-hex, 1 to 0xFFFFFFFF, nothing else around it.
bool ParseWindowId(const std::string& text, unsigned long* id) {
    size_t start = 0;
    unsigned long base = 10;
    // The prefix counts when something follows it; "0x" alone is read as decimal and fails at the
    // x.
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
        // Builds the number digit by digit: "0x1F" gives 1, then 1 * 16 + 15 = 31.
        value = value * base + digit;
        if (value > 0xFFFFFFFFul) return false;
    }
    // Zero is refused because CommandLine uses a window of 0 for none. The output is written on
    // success alone.
    if (value == 0) return false;
    *id = value;
    return true;
}

// The error goes to a terminal with the user's words in it: control bytes
// are shown as \xHH so that they cannot move the cursor or ring the bell.
// Bytes from 0x80 up pass, so UTF-8 words read as typed.
std::string Printable(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown;
}

CommandLine Fail(const std::string& error) {
    CommandLine result;
    result.action = kCommandError;
    result.error = Printable(error);
    return result;
}

// One word of the command line: the option it names, without a value that
// came attached to it ("/p:ID", "--parent=ID").
struct Word {
    // The attached flag tells "/c:", an empty value that is an error, from plain "/c", which needs
    // none.
    Option option = kNone;
    std::string name;
    std::string value;
    bool attached = false;
};

// Reads one word; the error text, empty when the word is an option.
std::string ReadWord(const std::string& text, Word* word) {
    word->name = text;
    // A bare "--" is too short for this branch and ends as an unknown short option.
    if (text.size() > 2 && text.compare(0, 2, "--") == 0) {
        // Splits at the first equals sign: "--parent=0x10" gives the name "--parent" and the value
        // "0x10".
        const size_t equals = text.find('=');
        if (equals != std::string::npos) {
            word->name = text.substr(0, equals);
            word->value = text.substr(equals + 1);
            word->attached = true;
        }
        const std::string& name = word->name;
        if (name == "--help") word->option = kHelp;
        else if (name == "--screensaver") word->option = kSaver;
        else if (name == "--screensaver-settings") word->option = kSettings;
        else if (name == "--screensaver-preview") word->option = kPreview;
        else if (name == "--parent") word->option = kParent;
        else return "unknown option '" + name + "'";
        // The long settings option takes no value either; its window comes through --parent.
        if (word->attached && word->option != kPreview && word->option != kParent)
            return "'" + name + "' takes no value";
        return "";
    }
    // Short options: one letter after / or -, in any case; /c and /p may
    // carry their window after a colon.
    if (text.size() >= 2 && (text[0] == '/' || text[0] == '-') && (text.size() == 2 || text[2] == ':')) {
        word->name = text.substr(0, 2);
        if (text.size() > 2) {
            word->value = text.substr(3);
            word->attached = true;
        }
        // The cast matters because tolower is undefined for negative char values.
        switch (std::tolower(static_cast<unsigned char>(text[1]))) {
        case 'h': word->option = kHelp; break;
        case 's': word->option = kSaver; break;
        case 'c': word->option = kSettings; break;
        case 'p': word->option = kPreview; break;
        default: return "unknown option '" + word->name + "'";
        }
        if (word->attached && word->option != kSettings && word->option != kPreview)
            return "'" + word->name + "' takes no window";
        return "";
    }
    if (!text.empty() && (text[0] == '/' || text[0] == '-')) return "unknown option '" + text + "'";
    return "unexpected word '" + text + "'";
}

}  // namespace

// Reads the words left to right. Modes exclude each other, and at most one window is accepted,
// whichever option brings it.
CommandLine ParseCommandLine(int count, const char* const* words) {
    int mode = kModeApplication;
    std::string modeWord;  // the word that chose the mode, for messages
    bool help = false, haveWindow = false, haveParent = false;
    unsigned long window = 0;
    for (int i = 0; i < count; ++i) {
        Word word;
        // A null word is read as an empty one and rejected as unexpected.
        const std::string error = ReadWord(words[i] ? words[i] : "", &word);
        if (!error.empty()) return Fail(error);
        if (word.option == kHelp) {
            // Parsing goes on after a help word, so a bad word later is still reported.
            help = true;
            continue;
        }
        // --parent chooses no mode, so it may stand beside the settings option. Any second mode
        // word is an error, even the same one twice.
        if (word.option != kParent) {
            if (!modeWord.empty()) return Fail("one mode at a time: '" + modeWord + "' and '" + word.name + "'");
            modeWord = word.name;
            mode = word.option == kSaver ? kModeScreensaver
                   : word.option == kSettings ? kModeSaverDialogModal
                                              : kModeSaverPreview;
        }
        // The window: attached to the word, or the next word for the preview
        // and --parent (the settings' short form takes it only as /c:ID).
        if (!word.attached) {
            if (word.option != kPreview && word.option != kParent) continue;
            if (i + 1 >= count) return Fail("'" + word.name + "' needs the id of a window");
            // Steps over the value so the loop does not read it as an option. In "/p /s" the "/s"
            // is taken as the id and refused.
            ++i;
            word.value = words[i] ? words[i] : "";
        }
        unsigned long id = 0;
        if (word.value.empty()) return Fail("'" + word.name + "' needs the id of a window");
        if (!ParseWindowId(word.value, &id)) return Fail("'" + word.value + "' is not a window id (decimal or 0x-hex)");
        // Catches mixed forms such as "/c:5 --parent 6".
        if (haveWindow) return Fail("a window is given twice");
        haveParent = haveParent || word.option == kParent;
        haveWindow = true;
        window = id;
    }

    CommandLine result;
    if (help) {
        // Help must be the sole word, so "-h /s" and "-h -h" both fail.
        if (count != 1) return Fail("'--help' takes nothing else");
        result.action = kCommandHelp;
        return result;
    }
    // With --parent alone the mode is still the plain application, so that is refused here too.
    if (haveParent && mode != kModeSaverDialogModal) return Fail("'--parent' goes only with '--screensaver-settings'");
    // A settings dialog that knows its chooser's window runs modeless.
    if (mode == kModeSaverDialogModal && haveWindow) mode = kModeSaverDialogModeless;
    result.mode = mode;
    result.window = haveWindow ? window : 0;
    return result;
}

// The text is a constant of the program; the caller must not free it.
const char* CommandLineUsage() { return kUsage; }
