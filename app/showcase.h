#pragma once
// `pux --showcase`: the engine's pictures, world and interface on one screen.
#include "options.h"

namespace app {

int RunShowcase(const Options& options);

}  // namespace app
