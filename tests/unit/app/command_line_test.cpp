// The command line picks the start-up mode and the chooser's window; anything
// else is refused with one line that names what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"

namespace {

// The words go over as a count and an array with no program name in front, so words[0] is already
// the first argument. For an empty list the count is 0 and data() may be null, so the parser has
// to look at the count before it reads the array.
CommandLine Parse(const std::vector<const char*>& words) {
    return ParseCommandLine(static_cast<int>(words.size()), words.data());
}

// Puts each word in brackets, so that a trace shows where a word ends: {"/p", "12 "} gives "[/p]
// [12 ]". A single empty word gives "[]", which stays distinct from "(none)" for no words at all.
std::string Show(const std::vector<const char*>& words) {
    std::string s;
    for (const char* w : words) s += std::string(s.empty() ? "" : " ") + "[" + w + "]";
    return s.empty() ? "(none)" : s;
}

// The short forms count in either case, and so does the 0x prefix: "0XfF" gives 255. A settings
// form without a window asks for the modal dialog, and the same form with one asks for the
// modeless dialog. The largest id accepted is 4294967295, the top of 32 bits.
TEST(CommandLineTest, EachFormPicksItsMode) {
    struct Case {
        std::vector<const char*> words;
        int action;
        int mode;
        // 0 means that no window was given, which is unambiguous because a typed 0 is refused as
        // an id.
        unsigned long window;
    };
    const Case cases[] = {
        {{}, kCommandRun, kModeApplication, 0},
        {{"/s"}, kCommandRun, kModeScreensaver, 0},
        {{"-S"}, kCommandRun, kModeScreensaver, 0},
        {{"--screensaver"}, kCommandRun, kModeScreensaver, 0},
        {{"/c"}, kCommandRun, kModeSaverDialogModal, 0},
        {{"-C"}, kCommandRun, kModeSaverDialogModal, 0},
        {{"--screensaver-settings"}, kCommandRun, kModeSaverDialogModal, 0},
        {{"/c:1234"}, kCommandRun, kModeSaverDialogModeless, 1234},
        {{"/C:0x1A"}, kCommandRun, kModeSaverDialogModeless, 0x1a},
        {{"--screensaver-settings", "--parent", "77"}, kCommandRun, kModeSaverDialogModeless, 77},
        {{"--parent=0x4c", "--screensaver-settings"}, kCommandRun, kModeSaverDialogModeless, 0x4c},
        {{"/p", "4711"}, kCommandRun, kModeSaverPreview, 4711},
        {{"/P:0x2e00007"}, kCommandRun, kModeSaverPreview, 0x2e00007},
        {{"-p", "0XfF"}, kCommandRun, kModeSaverPreview, 0xff},
        {{"--screensaver-preview", "4294967295"}, kCommandRun, kModeSaverPreview, 0xFFFFFFFFul},
        {{"--screensaver-preview=12"}, kCommandRun, kModeSaverPreview, 12},
        {{"--help"}, kCommandHelp, kModeApplication, 0},
        {{"-h"}, kCommandHelp, kModeApplication, 0},
        {{"/H"}, kCommandHelp, kModeApplication, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.words));
        CommandLine parsed = Parse(c.words);
        // A row that is refused by mistake prints the parser's own reason.
        EXPECT_EQ(parsed.action, c.action) << parsed.error;
        EXPECT_EQ(parsed.mode, c.mode);
        EXPECT_EQ(parsed.window, c.window);
        EXPECT_TRUE(parsed.error.empty());
    }
}

// A refused line is judged by its action and its text; mode and window are not checked here, so
// callers have no promise about them after an error.
TEST(CommandLineTest, AnythingElseIsRefusedWithWhatIsWrong) {
    struct Case {
        std::vector<const char*> words;
        // The whole message has to match. It quotes an option without its attached value, so "/p:"
        // is reported as '/p', while "-h" is reported under its long name '--help'.
        const char* error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"/x"}, "unknown option '/x'"},
        {{"-sx"}, "unknown option '-sx'"},
        {{"-"}, "unknown option '-'"},
        {{"--"}, "unknown option '--'"},
        {{"aquarium"}, "unexpected word 'aquarium'"},
        {{""}, "unexpected word ''"},
        {{"/s", "extra"}, "unexpected word 'extra'"},
        {{"/p:12", "13"}, "unexpected word '13'"},
        {{"/c", "1234"}, "unexpected word '1234'"},
        {{"/s", "/c"}, "one mode at a time: '/s' and '/c'"},
        {{"--screensaver", "--screensaver"}, "one mode at a time: '--screensaver' and '--screensaver'"},
        {{"/p"}, "'/p' needs the id of a window"},
        {{"/p:"}, "'/p' needs the id of a window"},
        {{"--screensaver-preview"}, "'--screensaver-preview' needs the id of a window"},
        {{"--screensaver-preview="}, "'--screensaver-preview' needs the id of a window"},
        {{"--screensaver-settings", "--parent"}, "'--parent' needs the id of a window"},
        {{"/p", "xyz"}, "'xyz' is not a window id (decimal or 0x-hex)"},
        {{"/p", "0"}, "'0' is not a window id (decimal or 0x-hex)"},
        {{"/p", "0x"}, "'0x' is not a window id (decimal or 0x-hex)"},
        {{"/p", "-5"}, "'-5' is not a window id (decimal or 0x-hex)"},
        {{"/p", "12 "}, "'12 ' is not a window id (decimal or 0x-hex)"},
        {{"/p", "0x1g"}, "'0x1g' is not a window id (decimal or 0x-hex)"},
        {{"/p", "4294967296"}, "'4294967296' is not a window id (decimal or 0x-hex)"},
        {{"/c:abc"}, "'abc' is not a window id (decimal or 0x-hex)"},
        {{"/s:5"}, "'/s' takes no window"},
        {{"--screensaver=1"}, "'--screensaver' takes no value"},
        {{"--parent", "5"}, "'--parent' goes only with '--screensaver-settings'"},
        {{"/p", "5", "--parent", "6"}, "a window is given twice"},
        {{"/c:5", "--parent", "6"}, "a window is given twice"},
        {{"--help", "/s"}, "'--help' takes nothing else"},
        {{"-h", "-h"}, "'--help' takes nothing else"},
        // Control bytes reach the terminal escaped; UTF-8 stays as typed.
        {{"\x1b[2J"}, "unexpected word '\\x1b[2J'"},
        {{"--\x07" "bell"}, "unknown option '--\\x07bell'"},
        {{"/p", "1\n2\t\x7f"}, "'1\\x0a2\\x09\\x7f' is not a window id (decimal or 0x-hex)"},
        {{"/p", "\x01"}, "'\\x01' is not a window id (decimal or 0x-hex)"},
        {{"水槽\x1b"}, "unexpected word '水槽\\x1b'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.words));
        CommandLine parsed = Parse(c.words);
        EXPECT_EQ(parsed.action, kCommandError);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(CommandLineTest, UsageNamesEveryFormOnALineOfItsOwn) {
    const std::string usage = CommandLineUsage();
    // The spaces at the end are part of the match: the two after "kairomi" find the form without
    // arguments, since the other lines go on with an option after one space.
    const char* forms[] = {"kairomi  ", "/s | -s | --screensaver ", "/c | -c | --screensaver-settings ",
                           "/c:ID | --screensaver-settings --parent ID ", "/p ID | /p:ID | --screensaver-preview ID ",
                           "-h | --help "};
    for (const char* form : forms) {
        size_t at = usage.find(form);
        // This has to end the test: with npos the search below would start from the end of the
        // text and check its last line instead.
        ASSERT_NE(at, std::string::npos) << form;
        // On the first line rfind() finds no newline and returns npos; adding 1 wraps that to 0,
        // the start of the text.
        size_t lineStart = usage.rfind('\n', at) + 1;
        // 10 is the length of "  kairomi ": two spaces, seven letters and a space.
        EXPECT_EQ(usage.compare(lineStart, 10, "  kairomi "), 0) << form;
    }
    EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
