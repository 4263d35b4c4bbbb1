#pragma once
// Rewards a Pux can pay: shared data assets, many generators point to the same ones.
#include <vector>

#include "host/render.h"

struct CoinReward {
  host::Sprite coinSprite;
  host::Sprite poopSprite;  // what the dropping shows for this reward
  int coinValue = 0;
};

struct CoinRewardBank {
  std::vector<const CoinReward*> coinRewards;

  // An element drawn uniformly; null for an empty bank.
  const CoinReward* GetRandomCoinReward() const;
};
