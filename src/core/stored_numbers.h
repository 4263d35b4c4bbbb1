#pragma once
// Numbers read back from the settings store, checked against what the game itself writes.
//
//   int d = stored::ReadInt("diamonds", 5, 0, INT_MAX);   // a negative count is clamped to 0
//   uint64_t c = stored::ReadCoins("coins", 100);          // decimal text, as SetCoins writes it
//
// A value the game cannot have written (another type, a text that is not a number, a number out of
// range) is never replaced without a trace: the stored original is first copied, with its own type,
// to "<key>.invalid" (then "<key>.invalid.1", ... so an earlier copy is never overwritten), one line
// is logged, and the repaired value is written back. A number of another type or out of range is
// clamped into range; anything that is not a number at all is refused and the default is used. A
// coins text not in the form SetCoins writes is refused too (a balance is never guessed upwards).
#include <cstdint>
#include <string>
#include <string_view>

namespace stored {

enum class Outcome {
  Absent,   // no such key: the default
  Used,     // the stored value as it stands
  Clamped,  // a number, brought into range (original kept aside)
  Refused,  // not a number: the default (original kept aside)
};

struct IntRead {
  int value;
  Outcome outcome;
};
struct CoinsRead {
  uint64_t value;
  Outcome outcome;
};

// An int key the game writes with SetInt, within [lo, hi].
IntRead ReadInt(std::string_view key, int fallback, int lo, int hi);
// A balance the game writes as decimal text (it does not fit an int).
CoinsRead ReadCoins(std::string_view key, uint64_t fallback);

// The name the original of key is kept under: the first of "<key>.invalid", "<key>.invalid.1", ...
// that is free.
std::string AsideKey(std::string_view key);

// a + 1 for a counter that stops at the largest int instead of wrapping negative.
inline int SaturatingIncrement(int a) {
  return a == INT32_MAX ? a : a + 1;
}

}  // namespace stored
