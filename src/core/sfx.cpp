/*
 * Holds one player pointer for sound names; a later registration replaces it.
 */
#include "core/sfx.h"

namespace {
SfxPlayer player = nullptr;
}  // namespace

void SetSfxPlayer(SfxPlayer p) {
  player = p;
}

void PlaySFX(std::string_view name) {
  if (player) player(name);
}
