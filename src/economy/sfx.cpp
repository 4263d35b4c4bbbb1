#include "economy/sfx.h"

// SEAM(audio): AudioManagerUI::Instance->PlaySFX(name) once the audio manager is in the game.
void PlaySFX(std::string_view name) { (void)name; }
