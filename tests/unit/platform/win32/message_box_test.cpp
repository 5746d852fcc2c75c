// Message boxes when no one is there to answer them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win32.h"

namespace {

TEST(Win32MessageBox, NonInteractiveAnswersOkAndPrints) {
    // Keeps the call from waiting for an answer. It is not unset afterwards, so it holds for the
    // rest of the process.
    setenv("PLATFORM_NONINTERACTIVE", "1", 1);
    ::testing::internal::CaptureStderr();
    int result = MessageBoxA(nullptr, "起動に失敗しました", "Kairomi －Velmareth－", MB_OK);
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, IDOK);
    // Caption, colon, text and newline, with the non-ASCII bytes unchanged.
    EXPECT_EQ(printed, "Kairomi －Velmareth－: 起動に失敗しました\n");
    ::testing::internal::CaptureStderr();
    // A null caption prints as an empty one, and the colon stays.
    EXPECT_EQ(MessageBoxA(nullptr, "scene init false", nullptr, MB_OK), IDOK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), ": scene init false\n");
}

}  // namespace
