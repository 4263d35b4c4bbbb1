#pragma once
// Sound effects by their names in the sound table. Every subsystem plays them through here; the audio
// manager (ui) registers itself as the player when it starts, so no lower subsystem names it.
#include <string_view>

void PlaySFX(std::string_view name);

// The player PlaySFX hands the name to; null (as in tests without the audio manager) skips the sound.
using SfxPlayer = void (*)(std::string_view name);
void SetSfxPlayer(SfxPlayer player);
