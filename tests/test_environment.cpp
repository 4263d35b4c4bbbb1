// Every test runs headless and silent, also when pux_tests is started by hand: SDL without a display
// or a sound card, OpenAL on its null driver. Set before main, so each library sees them when it
// first starts; a value already in the environment wins.
//
// (The ENVIRONMENT property in CMakeLists.txt cannot carry more than one variable through
// gtest_discover_tests on CMake 3.25: the list is split on its semicolons and only the first applies.)
#include <stdlib.h>

#include "ads/loading_screens.h"

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Game scenes start from a loaded board, as headless runs of pux do; the loading screen's own
    // tests turn this off.
    FakeLoadingScreen::skipAtStart = true;
  }
};

const HeadlessEnvironment headless;

}  // namespace
