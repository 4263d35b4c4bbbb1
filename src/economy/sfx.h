#pragma once
// Sound effects by their names in the sound table.
#include <string_view>

void PlaySFX(std::string_view name);
