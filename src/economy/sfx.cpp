#include "economy/sfx.h"

#include "ui/audio_manager_ui.h"

// Tests of these features often run without the audio manager.
void PlaySFX(std::string_view name) {
  if (AudioManagerUI::Instance) AudioManagerUI::Instance->PlaySFX(name);
}
