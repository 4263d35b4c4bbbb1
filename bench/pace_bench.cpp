// The game's pace, played by scripted players on the game's own scene from content/: a player who
// comes back every few game seconds breaks every crate, merges every twin in each area and spends
// the coins (upgrades, then the shop), as a player who knows the game would. Each run prints the game
// second at which each stage first stood on the board (the mean of three seeds), the longest wait
// between two turns that had something to do, and the counters of what the player did.
//
//   build/release/pux_bench --benchmark_filter=Pace
//
// The player starts where the tutorial leaves a new one: three first-stage Puxes and the crate upgrade.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/save_system.h"
#include "core/world_camera_position.h"
#include "creatures/combination_manager.h"
#include "creatures/pux.h"
#include "economy/box_sender.h"
#include "economy/crate.h"
#include "economy/pux_buy_prices.h"
#include "economy/upgrade_manager.h"
#include "host/data_folder.h"
#include "host/frame_loop.h"
#include "host/input.h"
#include "host/log.h"
#include "host/platform.h"
#include "host/random.h"
#include "host/scene.h"
#include "host/settings_store.h"
#include "host/time.h"
#include "scene/content.h"
#include "scene/game_scene.h"

namespace {

constexpr float kStep = 0.1f;            // game seconds a frame
constexpr double kGameSeconds = 3600.0;  // an hour of play

// What one player did: the first second of each stage, and the longest stretch of turns with
// nothing to do (no crate, no twin, nothing affordable).
struct PaceLog {
  std::map<int, double> firstReached;
  double longestIdle = 0.0;
  int merges = 0, crates = 0, purchases = 0, upgrades = 0;
};

uint64_t Price(const std::string& text) {
  uint64_t v = 0;
  for (char c : text)
    if (c >= '0' && c <= '9') v = v * 10 + static_cast<uint64_t>(c - '0');
  return v;
}

int CountInArea(const GameManager& gm, int area) {
  const auto& areas = gm.gameData.worldData[0].AreaData;
  return area < static_cast<int>(areas.size())
             ? static_cast<int>(areas[static_cast<size_t>(area)].StoredPux.size())
             : 0;
}

class Player {
 public:
  Player(double period, uint64_t seed) : period_(period) {
    host::Log::SetEcho(false);
    host::Time::Reset();
    host::Random::Seed(seed);
    host::Input::Reset();
    host::Prefs::UseMemory();
    host::Prefs::SetInt("Tutorial", 1);
    host::Prefs::SetInt("boxWaitTime", 1);
    std::string error;
    if (!scene::LoadContent(scene::ContentDir(), content_, error)) host::Log::Error(error);
    GameData data;
    data.worldData.resize(1);
    data.worldData[0].AreaData.resize(static_cast<size_t>(content_.numberOfAreas));
    for (int i = 0; i < 3; ++i) data.worldData[0].AreaData[0].StoredPux.push_back({nullptr, 0});
    host::DataFolder::Write("savedata.pux", SaveSystem::SerializeGameData(data));
    host::PlatformOptions options;
    options.mode = host::PlatformMode::Null;
    platform_ = host::Platform::Create(options);
    scene_ = std::make_unique<host::Scene>();
    loop_ = std::make_unique<host::FrameLoop>(*scene_);
    platform_->Attach(*loop_);
    game_ = scene::BuildGameScene(*scene_, content_);
    // The player claims every metal crate's draw at once.
    savedOpener_ = PowerCrate::lootboxOpener;
    PowerCrate::lootboxOpener = [](int, int chosen, std::function<void(int)> grant) {
      grant(chosen);
      return true;
    };
  }
  ~Player() {
    PowerCrate::lootboxOpener = savedOpener_;
    platform_->Detach();
    loop_.reset();
    scene_.reset();
    host::Log::SetEcho(true);
  }

  PaceLog Play(double seconds) {
    PaceLog log;
    double nextTurn = 0.0, lastBusy = 0.0;
    const int frames = static_cast<int>(seconds / kStep);
    for (int f = 0; f < frames; ++f) {
      loop_->Frame(kStep);
      const double now = (f + 1) * static_cast<double>(kStep);
      now_ = now;
      Record(log);
      if (now + 1e-6 < nextTurn) continue;
      nextTurn = now + period_;
      if (Turn(log)) {
        log.longestIdle = std::max(log.longestIdle, now - lastBusy);
        lastBusy = now;
      }
    }
    return log;
  }

 private:
  // Every stage on the board now, also one that a turn made and merged away at once.
  void Record(PaceLog& log) const {
    for (const AreaData& area : game_.gameManager->gameData.worldData[0].AreaData)
      for (const PuxData& p : area.StoredPux)
        if (!log.firstReached.count(p.evolutionIndex)) log.firstReached[p.evolutionIndex] = now_;
  }

  // One visit: every crate, every merge, every purchase within reach. True when anything was done.
  bool Turn(PaceLog& log) {
    const int before = log.merges + log.crates + log.purchases + log.upgrades;
    BreakCrates(log);
    MergeAll(log);
    Spend(log);
    MergeAll(log);  // a purchase may have brought a twin
    return log.merges + log.crates + log.purchases + log.upgrades > before;
  }

  void BreakCrates(PaceLog& log) {
    BoxSender* sender = BoxSender::instance;
    if (!sender) return;
    for (PowerCrate* c : std::vector<PowerCrate*>(sender->crateListPower))
      if (c->isActiveAndEnabled()) c->Interact(), ++log.crates;
    for (Crate* c : std::vector<Crate*>(sender->crateList)) {
      if (!c->isActiveAndEnabled() ||
          CountInArea(*game_.gameManager, 0) >= game_.gameManager->puxLimitPerArea)
        continue;
      c->Interact();
      ++log.crates;
    }
  }

  void MergeAll(PaceLog& log) {
    WorldCameraPosition* view = game_.worldCameraPosition;
    CombinationManager* merger = CombinationManager::Instance;
    const int watched = view->areaBeingWatched;
    for (int area = 0; area < content_.numberOfAreas; ++area) {
      view->ChangeWorld0View(area);
      for (bool merged = true; merged;) {
        merged = false;
        std::map<int, Pux*> seen;
        for (Pux* p : Pux::ActivePuxs) {
          if (p->areaIndex != area) continue;
          auto [it, fresh] = seen.emplace(p->evolutionIndex, p);
          if (!fresh && merger->CanCombine(it->second, p)) {
            merger->Combine(it->second, p);
            ++log.merges;
            Record(log);
            merged = true;
            break;
          }
        }
      }
    }
    view->ChangeWorld0View(std::max(watched, HighestArea()));
  }

  int HighestArea() const {
    int area = 0;
    for (Pux* p : Pux::ActivePuxs) area = std::max(area, p->areaIndex);
    return area;
  }

  // The cheapest thing the coins pay for, again and again: a level of the two upgrades that feed the
  // board (the crates' rhythm and the metal crates' stages; the powers and the collector do nothing
  // for a player who never uses them) or a Pux from the shop into an area with room (keeping one
  // place in the first area for the next crate).
  void Spend(PaceLog& log) {
    GameManager* gm = game_.gameManager;
    UpgradeManager* upgrades = UpgradeManager::Instance;
    PuxBuyPrices* shop = PuxBuyPrices::Instance;
    for (int guard = 0; guard < 50; ++guard) {
      if (shop) shop->UpdatePrices();
      uint64_t best = UINT64_MAX;
      int bestUpgrade = -1;
      BuyPux_Slot* bestRow = nullptr;
      if (upgrades)
        for (Upgrade kind : {Upgrade::boxWaitTime, Upgrade::specialBoxEvolution}) {
          const auto u = static_cast<size_t>(kind);
          const int level = upgrades->GetUpgradeProgress(kind);
          const auto& costs = upgrades->upgradeData[u].costInCoins;
          if (level >= upgrades->maxUpgradeLevel[u] || level >= static_cast<int>(costs.size())) continue;
          const uint64_t price = Price(costs[static_cast<size_t>(level)]);
          if (price < best) best = price, bestUpgrade = static_cast<int>(kind), bestRow = nullptr;
        }
      if (shop)
        for (size_t stage = 0; stage < shop->slot.size(); ++stage) {
          // As the open shop shows them: the stages below the highest one discovered, at today's price.
          BuyPux_Slot* row = shop->slot[stage];
          if (!row || static_cast<int>(stage) >= std::max(gm->lastEvolutionDiscovered, 1)) continue;
          const int room = gm->puxLimitPerArea - CountInArea(*gm, row->puxArea) - (row->puxArea == 0 ? 1 : 0);
          if (room <= 0) continue;
          const uint64_t price = Price(row->currentPrice);
          if (price < best) best = price, bestRow = row, bestUpgrade = -1;
        }
      if (best == UINT64_MAX || best > gm->Coins()) return;
      if (bestRow) {
        bestRow->Buy(0);
        ++log.purchases;
        Record(log);
      } else {
        const auto u = static_cast<Upgrade>(bestUpgrade);
        const int level = upgrades->GetUpgradeProgress(u);
        if (!EconomyManager::Instance->BuyItem(coinType::Coin,
                                               upgrades->upgradeData[static_cast<size_t>(bestUpgrade)]
                                                   .costInCoins[static_cast<size_t>(level)]))
          return;
        upgrades->SaveUpgradeProgress(u, level + 1);
        ++log.upgrades;
      }
    }
  }

  double period_;
  double now_ = 0.0;
  bench::DataFolder folder_{true};  // in memory: the board is written after every change
  scene::Content content_;
  std::unique_ptr<host::Platform> platform_;
  std::unique_ptr<host::Scene> scene_;
  std::unique_ptr<host::FrameLoop> loop_;
  scene::GameScene game_;
  PowerCrate::LootboxOpener savedOpener_ = nullptr;
};

// Three seeds, so one lucky metal crate does not make the curve: the mean of the first seconds of
// the stages every seed reached, the worst idle stretch and the counts summed.
constexpr uint64_t kSeeds[] = {5, 6, 7};

void BM_Pace(benchmark::State& state) {
  const double period = static_cast<double>(state.range(0));
  PaceLog log;
  for (auto _ : state) {
    log = {};
    std::map<int, std::vector<double>> reached;
    for (uint64_t seed : kSeeds) {
      Player player(period, seed);
      PaceLog one = player.Play(kGameSeconds);
      for (const auto& [stage, at] : one.firstReached) reached[stage].push_back(at);
      log.longestIdle = std::max(log.longestIdle, one.longestIdle);
      log.merges += one.merges, log.crates += one.crates, log.purchases += one.purchases,
          log.upgrades += one.upgrades;
    }
    for (const auto& [stage, times] : reached)
      if (times.size() == std::size(kSeeds)) {
        double sum = 0.0;
        for (double t : times) sum += t;
        log.firstReached[stage] = sum / static_cast<double>(times.size());
      }
  }
  std::string line = "pace, a turn every " + std::to_string(state.range(0)) + " s:";
  double previous = 0.0, previousGap = 0.0, worstRatio = 0.0;
  for (const auto& [stage, at] : log.firstReached) {
    if (stage == 0) continue;
    line += " " + std::to_string(stage) + ": " + std::to_string(static_cast<int>(at));
    const double gap = at - previous;
    if (previousGap > 0.0) worstRatio = std::max(worstRatio, gap / previousGap);
    previousGap = gap;
    previous = at;
    state.counters["stage" + std::to_string(stage)] = at;
  }
  std::printf(
      "%s | longest idle %d s, worst gap ratio %.1f, %d merges, %d crates, %d purchases, %d upgrades\n",
      line.c_str(), static_cast<int>(log.longestIdle), worstRatio, log.merges, log.crates, log.purchases,
      log.upgrades);
  state.counters["longestIdle"] = log.longestIdle;
  state.counters["worstGapRatio"] = worstRatio;
}
// The active player (every 5 s), one every 8 s, and the casual one (every 30 s).
BENCHMARK(BM_Pace)->Arg(5)->Arg(8)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
