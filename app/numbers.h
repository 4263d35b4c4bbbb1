#pragma once
// Strict number reading for the command line and scripts: the whole text must be the number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

std::optional<int> ParseInt(std::string_view text);
std::optional<uint64_t> ParseU64(std::string_view text);
// Finite values only ("nan", "inf" refused).
std::optional<double> ParseDouble(std::string_view text);

}  // namespace app
