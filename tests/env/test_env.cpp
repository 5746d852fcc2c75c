// Compiled into every test executable with its own KAIROMI_TEST_VIDEODRIVER:
// sets the environment the tests run in before main, so a test started by
// hand behaves as under ctest. Message boxes never wait and sound goes to
// the dummy driver.
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("PLATFORM_NONINTERACTIVE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", KAIROMI_TEST_VIDEODRIVER, 1);
#ifdef KAIROMI_XVFB_STATE
        setenv("KAIROMI_XVFB_STATE", KAIROMI_XVFB_STATE, 1);
#endif
    }
};
TestEnvironment g_testEnvironment;
}  // namespace
