#pragma once
// The five upgrades. Their names are also the settings-store keys of the levels bought.
#include <string_view>

#include "economy/upgrade_value_holder.h"

enum class Upgrade : int {
  Empty = 0,
  boxWaitTime = 1,
  coinRecolector = 2,
  cookieTime = 3,
  magnetTime = 4,
  specialBoxEvolution = 5,
};

inline constexpr int kUpgradeCount = 6;  // Empty included
static_assert(kUpgradeCount == static_cast<int>(Upgrade::specialBoxEvolution) + 1,
              "kUpgradeCount counts every Upgrade: a new one needs its name in upgrade_manager.cpp");

// "boxWaitTime", ...; "Empty" for Empty and for values outside the enumeration.
const char* UpgradeName(Upgrade upgrade);
bool ParseUpgrade(std::string_view name, Upgrade& out);
