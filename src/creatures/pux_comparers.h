#pragma once
// A shared ordering of Puxes: absent first, then those not active-and-enabled, then by stage.
#include "creatures/pux.h"

struct PuxComparers {
  // Three-way: negative when a comes first, 0 when equal, positive when b comes first.
  struct EvolutionIndexComparer {
    int Compare(const Pux* a, const Pux* b) const {
      if (a == b) return 0;
      if (!a) return -1;
      if (!b) return 1;
      const bool aLive = a->isActiveAndEnabled(), bLive = b->isActiveAndEnabled();
      if (aLive != bLive) return aLive ? 1 : -1;
      return a->evolutionIndex < b->evolutionIndex ? -1 : a->evolutionIndex > b->evolutionIndex ? 1 : 0;
    }
    // For std::sort and friends.
    bool operator()(const Pux* a, const Pux* b) const { return Compare(a, b) < 0; }
  };
};
