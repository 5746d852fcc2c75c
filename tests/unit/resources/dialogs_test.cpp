// The dialog templates laid out in the dialog font: every text is readable,
// none runs under a neighbouring control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "resources/dialogs.h"

namespace {

TEST(DialogTemplates, EveryTextFitsItsControlAtTheDialogFont) {
    RegisterDialogResources();
    for (int id : {kDialogTimeScale, kDialogDeviceSelect, kDialogSaverSettings}) {
        SCOPED_TRACE(id);
        const DialogTemplate* tpl = platform::FindDialogTemplate(id);
        ASSERT_NE(tpl, nullptr);
        std::vector<std::string> faults;
        ASSERT_TRUE(platform::CheckDialogLayout(*tpl, &faults)) << "no dialog font";
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        EXPECT_TRUE(faults.empty()) << all;
    }
}

// The check itself: a label longer than its rectangle, and two controls on
// one place, are reported.
TEST(DialogTemplates, TheCheckFindsACutTextAndAnOverlap) {
    const DialogItemTemplate items[] = {
        {1, DIALOG_CLASS_STATIC, "表示サイズ  ：", WS_CHILD | WS_VISIBLE, 14, 12, 40, 10},
        {2, DIALOG_CLASS_BUTTON, "Data 1", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 40, 40, 12},
        {3, DIALOG_CLASS_BUTTON, "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 30, 44, 40, 14},
    };
    const DialogTemplate tpl = {1, "test", "", 9, WS_POPUP | WS_CAPTION, 100, 80, items, 3};
    std::vector<std::string> faults;
    ASSERT_TRUE(platform::CheckDialogLayout(tpl, &faults));
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("control 1 "), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("wide"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("control 2 \"Data 1\": overlaps control 3"), std::string::npos) << faults[1];
}

}  // namespace
