#pragma once
// Plays a named sound effect through the audio manager, when there is one (tests of other parts
// often run without it).
#include <string_view>

#include "ui/audio_manager_ui.h"

inline void PlaySfx(std::string_view name) {
  if (AudioManagerUI::Instance) AudioManagerUI::Instance->PlaySFX(name);
}
