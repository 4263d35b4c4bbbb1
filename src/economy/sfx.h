#pragma once
// Sound effects of the economy and progression features, by their names in the sound table.
#include <string_view>

void PlaySFX(std::string_view name);
