/*
 * Builds one world for the economy tests in a fixed order: preferences and rewards, then the
 * board, the props, the upgrade manager, the achievements and the sender, with one step at the end
 * so that a test begins on a running game. The build function of each stage is wrapped as soon as
 * the board exists, so a Pux spawned later carries a coins generator. The upgrade manager and the
 * sender point at the same value holders, which the fixture owns, so both read the same seconds
 * and ceilings.
 */
#pragma once
// A started game with the economy in it: Puxes that produce (stage s pays s+1, s+2 or s+3 coins), the
// crate and coin-text props, the upgrade manager with its holders, and the crate sender (its timers
// run only when a test gives boxWaitTime a level).
#include <memory>
#include <vector>

#include "../core/game_env.h"
#include "core/generic_object.h"
#include "economy/box_sender.h"
#include "economy/coins_generator.h"
#include "economy/crate.h"
#include "economy/crate_rain_power.h"
#include "economy/tween_coin.h"
#include "economy/upgrade_manager.h"
#include "progression/achievement_manager.h"

namespace test {

// Rewards sit behind unique_ptr so that the raw pointers given to the generators stay valid
// however the vector grows. A holder's list starts at level 0, so it is one longer than its top
// level: 3, 3, 2, 2 and 3 values against 2, 2, 1, 1 and 2 in maxUpgradeLevel.
struct EconomyAssets {
  std::vector<std::unique_ptr<CoinReward>> rewards;
  FloatUpgradeValueHolder boxSeconds{{0.0f, 10.0f, 8.0f}};
  FloatUpgradeValueHolder recolector{{0.0f, 9.0f, 30.0f}};
  FloatUpgradeValueHolder cookie{{30.0f, 40.0f}};
  FloatUpgradeValueHolder magnet{{0.0f, 10.0f}};
  FloatUpgradeValueHolder ceiling{{0.0f, 3.0f, 9.0f}};
};

// GenericObject goes on first because extra may look it up, as the coin text does. extra is copied
// into the build function, which outlives this call; null means a prop with nothing more on it.
inline Prefab PropPrefab(const char* name, std::function<void(host::GameObject&)> extra) {
  Prefab p;
  p.name = name;
  p.build = [extra](host::GameObject& go) {
    go.AddComponent<GenericObject>();
    if (extra) extra(go);
  };
  return p;
}

inline void AddProps(TestWorld& w) {
  w.Create("Props")->AddComponentWith<PoolManagerProps>([](PoolManagerProps& p) {
    p.propsToPool.resize(8);
    p.propsToPool[PROP_CRATE].objectToPool =
        PropPrefab("Crate", [](host::GameObject& go) { go.AddComponent<Crate>(); });
    p.propsToPool[PROP_CRATE_OPEN_EFFECT].objectToPool = PropPrefab("CrateBreak", nullptr);
    p.propsToPool[PROP_COIN_INDICATOR].objectToPool = PropPrefab("CoinText", [](host::GameObject& go) {
      go.AddComponentWith<TweenCoin>([&](TweenCoin& t) {
        t.genericObject = go.GetComponent<GenericObject>();
        t.tweenDuration = 0.5f;
      });
    });
    p.propsToPool[PROP_POWER_CRATE].objectToPool =
        PropPrefab("PowerCrate", [](host::GameObject& go) { go.AddComponent<PowerCrate>(); });
    p.propsToPool[PROP_POWER_CRATE_OPEN_EFFECT].objectToPool = PropPrefab("PowerCrateBreak", nullptr);
  });
}

class EconomyGame : public testing::Test {
 protected:
  void SetUp() override {
    host::Prefs::SetInt("Tutorial", 1);
    // Reward i pays i + 1 and stage s reads up to index s + 2, so sixty rewards serve at most 58
    // stages.
    for (int i = 0; i < 60; ++i) {
      auto r = std::make_unique<CoinReward>();
      r->coinValue = i + 1;
      assets.rewards.push_back(std::move(r));
    }
    b = BuildBoard(w);
    for (size_t s = 0; s < b.pools->objectsToPool.size(); ++s) {
      // Copied before the field is overwritten: the wrapper has to call the old build function,
      // not itself.
      auto base = b.pools->objectsToPool[s].objectToPool.build;
      const CoinReward* r0 = assets.rewards[s].get();
      const CoinReward* r1 = assets.rewards[s + 1].get();
      const CoinReward* r2 = assets.rewards[s + 2].get();
      b.pools->objectsToPool[s].objectToPool.build = [base, r0, r1, r2](host::GameObject& go) {
        base(go);
        go.AddComponentWith<CoinsGenerator>([&](CoinsGenerator& g) {
          g.rewardProbability = {{r0}, {r1}, {r2}};
          g.secondsBetweenDrops = 5.0f;
          g.secondsBetweenCookieDrops = 1.0f;
        });
      };
    }
    AddProps(w);
    upgrades = w.Create("UpgradeManager")->AddComponentWith<UpgradeManager>([&](UpgradeManager& u) {
      u.maxUpgradeLevel = {0, 2, 2, 1, 1, 2};
      u.upgradeData.resize(6);
      for (auto& d : u.upgradeData) {
        d.costInCoins = {"10", "200"};
        d.costInDiamonds = {"1", "3"};
      }
      u.boxSecondsHolder = &assets.boxSeconds;
      u.recolectorHolder = &assets.recolector;
      u.cookieHolder = &assets.cookie;
      u.magnetHolder = &assets.magnet;
      u.powerBoxLimiterHolder = &assets.ceiling;
    });
    achievements = w.Create("Achievements")->AddComponent<AchievementManager>();
    sender = w.Create("BoxSender")->AddComponentWith<BoxSender>([&](BoxSender& s) {
      s.randomPositionReturner = b.areas;
      s.boxLimitInMap = 3;
      s.countTillPowerBox = 3;
      s.secondsBetweenBoxHolder = &assets.boxSeconds;
      s.powerBoxLimiterHolder = &assets.ceiling;
    });
    w.Step();
  }
  // The flag is static and outlives the fixture, so a test that turned the power on would leak it
  // into the next one.
  void TearDown() override { CrateRainPower::isPowerActive = false; }

  int StoredIn(int area) const {
    return static_cast<int>(b.gm->gameData.worldData[0].AreaData[static_cast<size_t>(area)].StoredPux.size());
  }
  CoinsGenerator* Generator(host::GameObject* pux) const { return pux->GetComponent<CoinsGenerator>(); }

  // Members are destroyed in reverse order, so the world goes before the assets its components
  // point into, and env goes last.
  GameEnv env;
  EconomyAssets assets;
  TestWorld w;
  Board b;
  UpgradeManager* upgrades = nullptr;
  AchievementManager* achievements = nullptr;
  BoxSender* sender = nullptr;
};

}  // namespace test
