// The first quarter hour of an active player, in the game scene from content: the player taps every
// crate, claims every lootbox, merges every pair and spends greedily on crate upgrades and the shop.
// The content's balance must give the first crate upgrade at once, a new stage every minute or two
// early on, and area 1 (stage 6) within about fifteen minutes.
#include <gtest/gtest.h>

#include <map>

#include "../core/game_env.h"
#include "core/economy_manager.h"
#include "creatures/combination_manager.h"
#include "economy/box_sender.h"
#include "economy/crate.h"
#include "economy/pux_buy_prices.h"
#include "economy/upgrade_manager.h"
#include "host/time.h"
#include "host/ui/canvas.h"
#include "progression/open_lootbox_anim.h"
#include "scene/content.h"
#include "scene/game_scene.h"

namespace {

class ActivePlayer {
 public:
  explicit ActivePlayer(GameManager* gm) : gm_(gm) {}

  void Act() {
    BreakCrates();
    if (OpenLootboxAnim* box = OpenLootboxAnim::instance;
        box && box->panel && box->panel->activeSelf() && box->buttons && box->buttons->interactable)
      box->Claim();
    MergeAll();
    Spend();
  }

 private:
  void BreakCrates() {
    BoxSender* sender = BoxSender::instance;
    if (!sender) return;
    std::vector<Crate*> wood = sender->crateList;
    for (Crate* c : wood) c->Interact();
    if (OpenLootboxAnim::instance && OpenLootboxAnim::instance->panel->activeSelf())
      return;  // one show at a time
    std::vector<PowerCrate*> metal = sender->crateListPower;
    for (PowerCrate* c : metal) c->Interact();
  }

  void MergeAll() {
    for (int area = 0; area < 3; ++area) {
      bool merged = true;
      while (merged) {
        merged = false;
        std::map<int, Pux*> first;
        for (const PuxData& d : gm_->gameData.worldData[0].AreaData[static_cast<size_t>(area)].StoredPux) {
          Pux* p = d.puxObject ? d.puxObject->GetComponent<Pux>() : nullptr;
          if (!p || p->isMerging()) continue;
          auto [it, fresh] = first.emplace(p->evolutionIndex, p);
          if (fresh) continue;
          gm_->worldCameraPosition->ChangeWorldView(0, area);
          if (CombinationManager::Instance->CanCombine(it->second, p)) {
            CombinationManager::Instance->Combine(it->second, p);
            merged = true;
          }
          break;
        }
      }
    }
    gm_->worldCameraPosition->ChangeWorldView(0, 0);
  }

  bool BuyUpgrade(Upgrade u) {
    UpgradeManager* m = UpgradeManager::Instance;
    const int level = m->GetUpgradeProgress(u);
    const auto& data = m->upgradeData[static_cast<size_t>(u)];
    if (level >= m->maxUpgradeLevel[static_cast<size_t>(u)]) return false;
    const std::string& price = data.costInCoins[static_cast<size_t>(level)];
    if (gm_->Coins() < std::stoull(price)) return false;
    EXPECT_TRUE(EconomyManager::Instance->BuyItem(coinType::Coin, price));
    m->SaveUpgradeProgress(u, level + 1);
    return true;
  }

  void Spend() {
    while (BuyUpgrade(Upgrade::boxWaitTime) || BuyUpgrade(Upgrade::specialBoxEvolution)) {
    }
    // The dearest Pux the shop offers that leaves half the coins.
    PuxBuyPrices* shop = PuxBuyPrices::Instance;
    for (int s = std::min(gm_->lastEvolutionDiscovered, static_cast<int>(shop->slot.size())) - 1; s >= 0;
         --s) {
      BuyPux_Slot* row = shop->slot[static_cast<size_t>(s)];
      const uint64_t price = std::stoull(row->currentPrice);
      if (price * 2 > gm_->Coins()) continue;
      row->Buy(0);
      break;
    }
  }

  GameManager* gm_;
};

TEST(EconomyBalance, TheFirstQuarterHourOfAnActivePlayer) {
  test::GameEnv env;
  test::GameWorld w;
  host::Prefs::SetInt("Tutorial", 1);
  scene::Content content;
  std::string error;
  ASSERT_TRUE(scene::LoadContent(scene::ContentDir(), content, error)) << error;
  scene::GameScene game = scene::BuildGameScene(w.scene(), content);
  host::Log::SetEcho(false);
  w.Step();
  // The shop's prices are kept by its panel: open it as the player would.
  w.scene().Find("ShopWindow")->SetActive(true);
  w.Step();
  std::map<int, float> reached;  // stage → minute
  auto token = GameManager::OnEvolutionReached.Add(
      [&](int stage) { reached.emplace(stage, host::Time::time / 60.0f); });
  ActivePlayer player(game.gameManager);
  player.Act();
  EXPECT_EQ(UpgradeManager::Instance->GetUpgradeProgress(Upgrade::boxWaitTime), 1) << "affordable at once";
  const float dt = 1.0f / 20.0f;
  for (int step = 0; step < 15 * 60 * 2 && !reached.count(6); ++step) {
    w.Step(10, dt);  // half a second
    player.Act();
  }
  GameManager::OnEvolutionReached.Remove(token);
  std::string times;
  for (auto [stage, minute] : reached) times += " " + std::to_string(stage) + "@" + std::to_string(minute);
  ASSERT_TRUE(reached.count(6)) << "area 1 not reached in 15 minutes:" << times;
  float previous = 0.0f;
  for (int stage = 2; stage <= 5; ++stage) {
    ASSERT_TRUE(reached.count(stage)) << stage << times;
    EXPECT_LE(reached[stage] - previous, 2.5f) << "stage " << stage << ":" << times;
    previous = reached[stage];
  }
  // A player who taps and drags at once; a person takes longer, about a quarter hour. The content aims
  // at about five minutes for this player (README, pace); one seeded run lands a little either side.
  EXPECT_GE(reached[6], 4.5f) << "area 1 should take a while:" << times;
}

}  // namespace
