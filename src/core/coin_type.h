#pragma once
// The five currencies. Amounts travel as decimal text; a leading minus sign spends.
enum class coinType : int {
  Coin = 0,
  Diamond = 1,
  Ticket = 2,
  Cookie = 3,
  Skipper = 4,
};
