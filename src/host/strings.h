#pragma once
// Small text helpers (libstdc++ 12 has no <format>).
#include <initializer_list>
#include <string>
#include <string_view>

namespace host {

// Replaces "{0}", "{1}", ... with the given arguments.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
// Shortest text that reads back as the same float ("5", "0.3").
std::string FloatToString(float value);

}  // namespace host
