#pragma once
// The crate rain's running state, as the crate sender reads it. (The power itself, with its offer and
// counter, is a feature of its own.)
class CrateRainPower {
 public:
  static inline bool isPowerActive = false;
};
