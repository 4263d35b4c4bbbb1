/*
 * Reads integers and coin balances from the settings store and repairs entries that do not fit.
 * Find locates the entry, Interpret turns any stored type into a sign and a magnitude, and the
 * result is then used, clamped or replaced by the fallback. On a repair KeepAside stores the
 * original under a free name before the key itself is overwritten, so that order must stay. An
 * absent key yields the fallback and writes nothing.
 */
#include "core/stored_numbers.h"

#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "host/log.h"
#include "host/settings_store.h"

namespace stored {
namespace {

// A stored number of any type as sign and magnitude; magnitudes beyond 64 bits stop at the largest.
struct Wide {
  bool negative = false;
  uint64_t magnitude = 0;
};

// Takes an optional minus and then digits only, so "+5", " 5" and "1.5" all give no number.
std::optional<Wide> FromText(std::string_view text) {
  Wide w;
  if (!text.empty() && text.front() == '-') {
    w.negative = true;
    text.remove_prefix(1);
  }
  // A lone "-" is empty by now and is refused here.
  if (text.empty() || text.size() > 4096) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    // Tested before multiplying, because the product would wrap. For digit 6 the limit is (kMax -
    // 6) / 10 = 1844674407370955160; a larger magnitude saturates, and stays saturated for the
    // digits that follow.
    w.magnitude = w.magnitude > (kMax - digit) / 10 ? kMax : w.magnitude * 10 + digit;
  }
  // "-0" becomes plain zero, so a set sign means a value below zero.
  if (w.magnitude == 0) w.negative = false;
  return w;
}

std::optional<Wide> Interpret(const host::PrefValue& v) {
  if (const int* i = std::get_if<int>(&v)) {
    // Widened before the negation, since the smallest int has no positive counterpart in int.
    const int64_t wide = *i;
    return Wide{wide < 0, static_cast<uint64_t>(wide < 0 ? -wide : wide)};
  }
  if (const float* f = std::get_if<float>(&v)) {
    // NaN would pass the saturation test below and reach a cast that is undefined for it; infinity
    // saturates.
    if (std::isnan(*f)) return std::nullopt;
    const float t = std::trunc(std::fabs(*f));
    // 2^64 is exactly representable; anything at or past it saturates.
    const uint64_t m =
        t >= 18446744073709551616.0f ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(t);
    // A fraction is cut toward zero, so -0.5 becomes 0 and must lose its sign.
    return Wide{*f < 0 && m != 0, m};
  }
  return FromText(std::get<std::string>(v));
}

// Brings w into [lo, hi], hi >= 0.
template <typename T>
T Clamp(const Wide& w, T lo, T hi) {
  if (w.negative) {
    if (lo >= 0) return lo;
    // Negated in 64 bits, so a lo of INT_MIN does not overflow.
    const uint64_t loMagnitude = static_cast<uint64_t>(-static_cast<int64_t>(lo));
    return w.magnitude >= loMagnitude ? lo : static_cast<T>(-static_cast<int64_t>(w.magnitude));
  }
  if (hi < 0) return hi;
  // The comparison comes before the cast, so a magnitude too large for T never reaches it. With lo
  // 1 and hi 100, 250 gives 100 and 0 gives 1.
  return w.magnitude >= static_cast<uint64_t>(hi) ? hi : std::max(lo, static_cast<T>(w.magnitude));
}

std::string Describe(const host::PrefValue& v) {
  // The case numbers follow the order of the alternatives in PrefValue: int, float, string.
  switch (v.index()) {
    case 0:
      return std::to_string(std::get<int>(v)) + " (int)";
    case 1:
      return std::to_string(std::get<float>(v)) + " (float)";
    default: {
      std::string text = std::get<std::string>(v);
      if (text.size() > 40) text = text.substr(0, 40) + "...";
      return "\"" + text + "\" (string)";
    }
  }
}

// Copies the original aside with its own type and logs what replaces it.
void KeepAside(std::string_view key, const host::PrefValue& original, const std::string& now,
               Outcome outcome) {
  const std::string aside = AsideKey(key);
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int>)
          host::Prefs::SetInt(aside, value);
        else if constexpr (std::is_same_v<T, float>)
          host::Prefs::SetFloat(aside, value);
        else
          host::Prefs::SetString(aside, value);
      },
      original);
  host::Log::Error(
      "stored \"" + std::string(key) + "\" = " + Describe(original) +
      (outcome == Outcome::Refused ? " is not a number; " : " is not a value the game writes; ") +
      "the original is kept as \"" + aside + "\", now " + now);
}

// The pointer leads into the store's own entry, so callers copy the value before writing to the
// store.
const host::PrefValue* Find(std::string_view key) {
  const host::PrefMap& entries = host::Prefs::Store().entries();
  auto it = entries.find(key);
  return it == entries.end() ? nullptr : &it->second;
}

}  // namespace

// Only finds a free name without reserving it; the caller has to write the copy before asking
// again.
std::string AsideKey(std::string_view key) {
  const std::string base = std::string(key) + ".invalid";
  if (!host::Prefs::HasKey(base)) return base;
  for (int i = 1;; ++i) {
    std::string candidate = base + "." + std::to_string(i);
    if (!host::Prefs::HasKey(candidate)) return candidate;
  }
}

IntRead ReadInt(std::string_view key, int fallback, int lo, int hi) {
  const host::PrefValue* stored = Find(key);
  if (!stored) return {fallback, Outcome::Absent};
  // Only an int within range leaves here. A float 5.0 or a text "5" goes on and is written back as
  // the int 5, reported as Clamped.
  if (const int* i = std::get_if<int>(stored); i && *i >= lo && *i <= hi) return {*i, Outcome::Used};
  const host::PrefValue original = *stored;
  const std::optional<Wide> wide = Interpret(original);
  const IntRead read =
      wide ? IntRead{Clamp<int>(*wide, lo, hi), Outcome::Clamped} : IntRead{fallback, Outcome::Refused};
  KeepAside(key, original, std::to_string(read.value), read.outcome);
  host::Prefs::SetInt(key, read.value);
  return read;
}

CoinsRead ReadCoins(std::string_view key, uint64_t fallback) {
  const host::PrefValue* stored = Find(key);
  if (!stored) return {fallback, Outcome::Absent};
  const host::PrefValue original = *stored;
  const std::optional<Wide> wide = Interpret(original);
  // As written: a string of digits, no sign, no leading zero, within 64 bits. A text in any other
  // form is refused rather than guessed at; a number stored with another type is taken as it is.
  const std::string* text = std::get_if<std::string>(&original);
  // Comparing with the printed magnitude rejects "007" and "-0". It also catches overflow:
  // 18446744073709551616 saturates and prints with a final 5, so it differs.
  if (text && wide && !wide->negative && *text == std::to_string(wide->magnitude))
    return {wide->magnitude, Outcome::Used};
  // A stored int 250 gives 250 and a float -3.0 gives 0, both Clamped; NaN and any text that gets
  // this far take the fallback.
  const CoinsRead read = !text && wide ? CoinsRead{wide->negative ? 0 : wide->magnitude, Outcome::Clamped}
                                       : CoinsRead{fallback, Outcome::Refused};
  KeepAside(key, original, std::to_string(read.value), read.outcome);
  host::Prefs::SetString(key, std::to_string(read.value));
  return read;
}

}  // namespace stored
