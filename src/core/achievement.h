#pragma once
// Kinds of achievement and trophy ranks.
#include <string_view>

#include "host/event.h"

enum class Achievement : int {
  Empty = 0,
  CombinePuxs = 1,
  AreaUnlock = 2,
  MagnetMerge = 3,
  NasheCookieMerge = 4,
  OpenBoxes = 5,
  BuyPux = 6,
};

inline constexpr int kAchievementKinds = 7;  // Empty included
static_assert(
    kAchievementKinds == static_cast<int>(Achievement::BuyPux) + 1,
    "kAchievementKinds counts every Achievement: a new kind needs its name in achievement_manager.cpp");

enum class RRanking : int {
  Empty = 0,
  Bronce = 1,
  Plata = 2,
  Oro = 3,
  Diamante = 4,
  Platino = 5,
  Galactico = 6
};

// Something worth an achievement happened (a merge, a crate opened, a Pux bought...). The achievement
// manager (progression) listens and counts it in every tier, so the subsystems below it raise this
// instead of naming the manager. Without a manager in the scene nothing is counted.
inline host::Event<Achievement> OnAchievementCounted;
inline void CountAchievement(Achievement achievement) {
  OnAchievementCounted.Invoke(achievement);
}

// "CombinePuxs", ...; "Empty" for values outside the enumeration.
const char* AchievementName(Achievement achievement);
bool ParseAchievement(std::string_view name, Achievement& out);
