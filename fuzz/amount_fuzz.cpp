// Decimal texts of amounts (prices in content, rewards, costs): the strict readers agree with a plain
// digit-by-digit reading, and the balances move by exactly the amounts given, never wrapping: coins stop
// at 0 and at the largest balance, the other currencies at the 32-bit limits.
//
// Input: one operation a line, "<currency letter><amount text>", the letter one of C D T K S.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/game_manager.h"
#include "core/number_text.h"
#include "fuzz_support.h"
#include "host/scene.h"
#include "host/settings_store.h"

namespace {

// The reference reading: optional sign, then at least one digit, nothing else.
std::optional<__int128> Reference(std::string_view text, bool allowMinus) {
  // With allowMinus false a '-' stays in the text and fails the digit test, so even "-0" is
  // refused. A lone sign leaves nothing behind it and is refused by the empty check.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || (allowMinus && text.front() == '-'))) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  __int128 value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Stopping here keeps the next multiplication by ten far inside __int128, however many digits
    // follow. Leading zeros add nothing to the value, so a long run of them is still read.
    if (value > (__int128{1} << 65)) return std::nullopt;  // beyond every range checked here
  }
  return negative ? -value : value;
}

template <class T>
void CheckReader(std::string_view text, bool (*reader)(std::string_view, T&), bool allowMinus) {
  T value{};
  const bool ok = reader(text, value);
  auto ref = Reference(text, allowMinus);
  // Both limits widen to __int128, so a negative value or one above the unsigned maximum compares
  // without wrapping. A refused reference counts as out of range.
  const bool inRange = ref && *ref >= std::numeric_limits<T>::min() && *ref <= std::numeric_limits<T>::max();
  fuzz::Check(ok == inRange, "an amount reads exactly when it is digits in range", text);
  if (ok) fuzz::Check(static_cast<__int128>(value) == *ref, "an amount reads to its value", text);
}

// The preferences switch to memory before the GameManager is created, so none of its code runs
// ahead of the switch.
struct Game {
  host::Scene scene;
  GameManager* gm = nullptr;
  Game() {
    host::Prefs::UseMemory();
    gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  // One game serves all inputs of the process, so the balances are zeroed below to keep each input
  // independent. Within an input they carry over from line to line, which lets several lines
  // together reach a limit.
  static Game game;
  GameManager& gm = *game.gm;
  gm.SetGameCurrency(coinType::Coin, 0);
  for (coinType t : {coinType::Diamond, coinType::Ticket, coinType::Cookie, coinType::Skipper})
    gm.SetGameCurrency(t, 0);

  std::string_view text = fuzz::Text(data, size);
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line needs its own case: npos + 1 is 0, so the plain substr would return the same
    // text and the loop would not end.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) continue;
    const std::string amount(line.substr(1));
    // The readers run before the letter is looked at, so a line with an unknown letter still tests
    // them. A line of one letter gives them an empty amount.
    CheckReader<uint64_t>(amount, ParseUInt64, false);
    CheckReader<int64_t>(amount, ParseInt64, true);
    CheckReader<int>(amount, ParseInt32, true);

    const std::optional<__int128> ref = Reference(amount, true);
    switch (line.front()) {
      case 'C': {
        const __int128 before = gm.Coins();
        gm.AddGameCurrency(coinType::Coin, amount);
        __int128 expected = before;
        const bool plusAfterMinus = amount.size() > 1 && amount[0] == '-' && amount[1] == '+';
        // Coins accept any amount whose size fits 64 unsigned bits, in either direction; other
        // text must leave the balance alone. From 5 coins, "-7" gives -2, which becomes 0.
        if (ref && !plusAfterMinus && *ref >= -static_cast<__int128>(std::numeric_limits<uint64_t>::max()) &&
            *ref <= std::numeric_limits<uint64_t>::max()) {
          expected = before + *ref;
          if (expected < 0) expected = 0;
          if (expected > std::numeric_limits<uint64_t>::max())
            expected = std::numeric_limits<uint64_t>::max();
        }
        fuzz::Check(static_cast<__int128>(gm.Coins()) == expected, "coins move by the amount, clamped",
                    amount);
        break;
      }
      case 'D':
      case 'T':
      case 'K':
      case 'S': {
        const coinType t = line.front() == 'D'   ? coinType::Diamond
                           : line.front() == 'T' ? coinType::Ticket
                           : line.front() == 'K' ? coinType::Cookie
                                                 : coinType::Skipper;
        auto held = [&] {
          return t == coinType::Diamond  ? gm.Diamonds()
                 : t == coinType::Ticket ? gm.Tickets()
                 : t == coinType::Cookie ? gm.Cookies()
                                         : gm.Skippers();
        };
        // 64 bits hold the sum of two 32-bit values: 2147483647 plus 1 is 2147483648 here and is
        // then clamped back to 2147483647.
        const int64_t before = held();
        gm.AddGameCurrency(t, amount);
        int64_t expected = before;
        // An amount outside 32 bits is ignored, not clamped: "2147483648" must leave the balance
        // as it was. Only the sum is clamped.
        if (ref && *ref >= std::numeric_limits<int>::min() && *ref <= std::numeric_limits<int>::max()) {
          expected = before + static_cast<int64_t>(*ref);
          if (expected < std::numeric_limits<int>::min()) expected = std::numeric_limits<int>::min();
          if (expected > std::numeric_limits<int>::max()) expected = std::numeric_limits<int>::max();
        }
        fuzz::Check(held() == expected, "a currency moves by the amount, clamped", amount);
        break;
      }
      default:
        break;
    }
  }
  return 0;
}
