// Game scenes built by the benchmarks start from a loaded board, as headless runs of pux do: the
// start-up loading screen would otherwise hold the board back for its three seconds (and a scene
// run for fewer frames would measure an empty board).
#include "ads/loading_screens.h"

namespace {

struct LoadedBoard {
  LoadedBoard() { FakeLoadingScreen::skipAtStart = true; }
};

const LoadedBoard loaded;

}  // namespace
