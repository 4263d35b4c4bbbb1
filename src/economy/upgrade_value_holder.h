#pragma once
// A data asset: a plain list of values indexed by level (or, for the coin visuals, by area).
#include <cstddef>
#include <vector>

template <class T>
struct UpgradeValueHolder {
  std::vector<T> values;

  // value is the zero of T unless 0 <= level < size.
  bool TryGetValue(int level, T& value) const {
    value = T{};
    if (level < 0 || level >= static_cast<int>(values.size())) return false;
    value = values[static_cast<std::size_t>(level)];
    return true;
  }
};

using FloatUpgradeValueHolder = UpgradeValueHolder<float>;
using IntUpgradeValueHolder = UpgradeValueHolder<int>;
