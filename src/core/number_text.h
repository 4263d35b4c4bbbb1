#pragma once
// Decimal texts of amounts, read strictly: an optional sign (minus only where negatives make sense),
// then digits, nothing else. False for anything else, including values out of range.
#include <cstdint>
#include <string_view>

bool ParseUInt64(std::string_view text, uint64_t& out);
bool ParseInt64(std::string_view text, int64_t& out);
bool ParseInt32(std::string_view text, int& out);
