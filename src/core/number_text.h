#pragma once
// Numbers in text, read strictly: the whole text is the number. Amounts, content prices, the
// command line and scripts all read through these. An optional sign (minus only where negatives make
// sense), then digits (and for ParseDouble a fraction and an exponent), nothing else. False or
// nothing for anything else, including values out of range.
//
//   uint64_t coins = 0;
//   if (!ParseUInt64(stored, coins)) { /* not an amount */ }
//   std::optional<double> seconds = ParseDouble("2.5");
#include <cstdint>
#include <optional>
#include <string_view>

bool ParseUInt64(std::string_view text, uint64_t& out);
bool ParseInt64(std::string_view text, int64_t& out);
bool ParseInt32(std::string_view text, int& out);

// The same, where "no number" is kept apart from a number (options and script arguments).
std::optional<int> ParseInt(std::string_view text);
std::optional<uint64_t> ParseU64(std::string_view text);
// Finite values only ("nan", "inf" and overflowing exponents refused).
std::optional<double> ParseDouble(std::string_view text);
