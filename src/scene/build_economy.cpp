/*
 * Turns the economy content into game objects: coin production on Pux templates, prefabs for the
 * pooled props, and the managers for upgrades, crates and collecting. EconomyPropPrefab only
 * returns a name and a build function, while BuildEconomy creates its managers at once and the
 * screens after them. Generators and managers hold pointers into the same EconomyContent, so it
 * must outlive them and must not be moved. GameScene supplies the objects made earlier and
 * receives the collector through its game manager.
 */
#include "scene/build_economy.h"

#include <string>

#include "core/game_manager.h"
#include "core/generic_object.h"
#include "core/pool_manager.h"
#include "core/release_after.h"
#include "creatures/anim_pux.h"
#include "economy/box_sender.h"
#include "economy/coins_generator.h"
#include "economy/crate.h"
#include "economy/recolector_manager.h"
#include "economy/tween_coin.h"
#include "economy/upgrade_manager.h"
#include "host/physics.h"
#include "host/settings_store.h"
#include "host/sprite_renderer.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "scene/build_powers.h"
#include "scene/economy_content.h"
#include "scene/game_scene.h"
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/follow_world_point.h"

namespace scene {
namespace {

// A sprite child facing the camera.
void AddPicture(host::GameObject& go, const char* path, host::Vector2 size, int layer) {
  host::GameObject* picture = go.scene()->CreateObject("Picture", go.transform());
  picture->layer = layer;
  picture->AddComponentWith<host::SpriteRenderer>([&](host::SpriteRenderer& s) {
    s.sprite = LoadSprite(path);
    s.size = size;
    s.faceCamera = true;
  });
}

}  // namespace

// The stage indexes both rewardAssets and stages without a check, so it must be in range for both.
// The Pux needs its AnimPux before this call, because the generator's anim is looked up once,
// here.
CoinsGenerator* AddCoinsGenerator(host::GameObject& pux, const EconomyContent& e, int stage) {
  const auto& rewards = e.rewardAssets[static_cast<size_t>(stage)];
  const StageEconomyContent& s = e.stages[static_cast<size_t>(stage)];
  host::GameObject* spawn = pux.scene()->CreateObject("CoinSpawnPoint", pux.transform());
  // Set relative to the Pux, so the point moves along with it.
  spawn->transform()->localPosition = {0.0f, 1.4f, 0.0f};
  CoinsGenerator* generator = pux.AddComponentWith<CoinsGenerator>([&](CoinsGenerator& g) {
    g.probabilityMaster = e.probabilityMaster;
    g.scaleCoinHolder = &e.coinTextScaleByArea;
    g.scalePoopHolder = &e.droppingScaleByArea;
    g.coinIndicatorSpawnPoint = spawn->transform();
    g.anim = pux.GetComponent<AnimPux>();
    // Only plain pointers are handed over; the content goes on owning the reward assets.
    for (const auto& r : rewards) g.rewardProbability.push_back({r.get()});
    g.secondsBetweenDrops = s.secondsBetweenDrops;
    g.secondsBetweenCookieDrops = s.secondsBetweenCookieDrops;
    g.powerUpSecondsHolder = &e.upgrades[static_cast<size_t>(Upgrade::cookieTime)].holder;
    g.powerUpSeconds = e.powerUpSeconds;
    g.extraCoinReward = e.extraCoinReward;
  });
  // Comes last because the glow is given the finished generator.
  AddCookieGlow(pux, *generator);
  return generator;
}

Prefab EconomyPropPrefab(const Content& content, int propId) {
  if (!content.economy) return {};
  // Nothing is created here; the objects appear when build runs. That happens after this function
  // has returned, so the build functions capture by value: a reference to layer or to the helper
  // lambdas would dangle.
  Prefab p;
  const int layer = content.interactablesLayer;
  const float coinSeconds = content.economy->coinTextSeconds;
  auto pooled = [](host::GameObject& go) { go.AddComponent<GenericObject>(); };
  auto crate = [layer](host::GameObject& go, const char* picture) {
    go.layer = layer;
    go.AddComponentWith<host::BoxCollider>([](host::BoxCollider& b) {
      b.size = {1.1f, 1.1f, 1.1f};
      // The centre is half the height, so the box stands on the object's origin and reaches from y
      // = 0 to y = 1.1.
      b.center = {0.0f, 0.55f, 0.0f};
    });
    AddPicture(go, picture, {1.1f, 1.1f}, layer);
  };
  switch (propId) {
    case PROP_CRATE:
      p.name = "Crate";
      p.build = [=](host::GameObject& go) {
        pooled(go);
        crate(go, "sprites/crate_wood.png");
        go.AddComponent<Crate>();
      };
      break;
    case PROP_POWER_CRATE:
      p.name = "PowerCrate";
      p.build = [=](host::GameObject& go) {
        pooled(go);
        crate(go, "sprites/crate_metal.png");
        go.AddComponent<PowerCrate>();
      };
      break;
    case PROP_CRATE_OPEN_EFFECT:
    case PROP_POWER_CRATE_OPEN_EFFECT:
      // Both break effects share one recipe and differ only in the template's name.
      p.name = propId == PROP_CRATE_OPEN_EFFECT ? "CrateOpenEffect" : "PowerCrateOpenEffect";
      p.build = [=](host::GameObject& go) {
        pooled(go);
        AddPicture(go, "sprites/puff.png", {1.4f, 1.4f}, 0);
        // A short puff, then back to the pool.
        go.AddComponentWith<ReleaseAfter>([](ReleaseAfter& r) { r.seconds = 0.4f; });
      };
      break;
    case PROP_COIN_INDICATOR:
      p.name = "CoinIndicator";
      p.build = [=](host::GameObject& go) {
        pooled(go);
        // The coin is a child of its own because the root marks the start of its path and CoinEnd,
        // 1 unit higher, the finish. Moving the root instead would carry both points along.
        host::GameObject* visual = go.scene()->CreateObject("CoinVisual", go.transform());
        AddPicture(*visual, "sprites/coin.png", {0.45f, 0.45f}, 0);
        host::GameObject* end = go.scene()->CreateObject("CoinEnd", go.transform());
        end->transform()->localPosition = {0.0f, 1.0f, 0.0f};
        // The amount, on an overlay of its own that follows the rising coin.
        host::GameObject* canvas = Canvas(*go.scene(), "CoinTextCanvas", &go, CanvasLayer::coinText);
        host::GameObject* label =
            Rect(*go.scene(), "CoinText", canvas, {{0, 0}, {0, 0}, {0.5f, 0.0f}, {0, 0}, {240, 60}});
        host::ui::Text* text = AddText(label, "", 44);
        text->color = {1.0f, 0.9f, 0.25f, 1.0f};
        canvas->AddComponentWith<FollowWorldPoint>([&](FollowWorldPoint& f) {
          f.target = visual->transform();
          f.label = label->GetComponent<host::ui::RectTransform>();
        });
        go.AddComponentWith<TweenCoin>([&](TweenCoin& t) {
          t.coinObject = visual;
          t.coinsText = text;
          // Found because pooled ran first; the GenericObject has to be on the object before this
          // lookup.
          t.genericObject = go.GetComponent<GenericObject>();
          t.tweenDuration = coinSeconds;
          t.startPoint = go.transform();
          t.endPoint = end->transform();
        });
      };
      break;
    default:
      return {};
  }
  return p;
}

void BuildEconomy(host::Scene& scene, const Content& content, GameScene& game) {
  if (!content.economy) return;
  const EconomyContent& e = *content.economy;
  // The sprite is written into the shared reward assets themselves. Generators hold pointers to
  // those assets, so they see it whether they were set up before or after this loop.
  const host::Sprite dropping = LoadSprite("sprites/dropping.png");
  for (auto& stage : content.economy->rewardAssets)
    for (auto& r : stage) r->poopSprite = dropping;

  scene.CreateObject("UpgradeManager")->AddComponentWith<UpgradeManager>([&](UpgradeManager& u) {
    // Both lists have kUpgradeCount entries so that an Upgrade value can be used directly as the
    // index. The loop starts at 1, which leaves slot 0 with a top level of 0 and default data.
    u.maxUpgradeLevel.assign(kUpgradeCount, 0);
    u.upgradeData.resize(kUpgradeCount);
    for (int i = 1; i < kUpgradeCount; ++i) {
      const UpgradeContent& c = e.upgrades[static_cast<size_t>(i)];
      // Levels count from 0, so the top level is the last index of the value table: 6 values give
      // levels 0 to 5 and a maximum of 5. The size is cast before the subtraction, so an empty
      // table gives -1 and not a huge unsigned number.
      u.maxUpgradeLevel[static_cast<size_t>(i)] = static_cast<int>(c.holder.values.size()) - 1;
      u.upgradeData[static_cast<size_t>(i)] = {c.name, c.costInCoins, c.costInDiamonds};
    }
    u.boxSecondsHolder = &e.upgrades[static_cast<size_t>(Upgrade::boxWaitTime)].holder;
    u.recolectorHolder = &e.upgrades[static_cast<size_t>(Upgrade::coinRecolector)].holder;
    u.cookieHolder = &e.upgrades[static_cast<size_t>(Upgrade::cookieTime)].holder;
    u.magnetHolder = &e.upgrades[static_cast<size_t>(Upgrade::magnetTime)].holder;
    u.powerBoxLimiterHolder = &e.upgrades[static_cast<size_t>(Upgrade::specialBoxEvolution)].holder;
  });
  BoxSender* sender = scene.CreateObject("BoxSender")->AddComponentWith<BoxSender>([&](BoxSender& b) {
    b.worldIndex = 0;
    // The tutorial lets crates fall once it is made.
    b.canSendBoxes = host::Prefs::GetInt("Tutorial", 0) == 1;
    b.randomPositionReturner = game.randomPositionReturner;
    b.boxLimitInMap = e.boxLimitInMap;
    b.countTillPowerBox = e.countTillPowerBox;
    // These are the same two tables that UpgradeManager points to, so a change to the content
    // reaches both.
    b.secondsBetweenBoxHolder = &e.upgrades[static_cast<size_t>(Upgrade::boxWaitTime)].holder;
    b.powerBoxLimiterHolder = &e.upgrades[static_cast<size_t>(Upgrade::specialBoxEvolution)].holder;
  });
  // The game manager is used without a check, so it must exist before BuildEconomy is called
  // whenever there is economy content.
  game.gameManager->recolectorManager =
      scene.CreateObject("RecolectorManager")->AddComponentWith<RecolectorManager>([&](RecolectorManager& r) {
        r.recolectorHolder = &e.upgrades[static_cast<size_t>(Upgrade::coinRecolector)].holder;
      });

  // One canvas under the game interface holds the shop, upgrade, achievement and power windows, so
  // it has to be made before them. The side buttons go on the gameplay canvas instead.
  host::GameObject* windows = Canvas(scene, "EconomyWindows", game.gameInterface, CanvasLayer::windows);
  BuildShop(scene, content, windows);
  BuildUpgrades(scene, content, windows);
  BuildAchievements(scene, content, windows);
  BuildSideButtons(scene, game.gameplayCanvas);
  BuildPowers(scene, content, game, windows);
  BuildLootbox(scene, content);
  // Receives the sender made above, so this call can't move ahead of it.
  BuildTutorial(scene, content, game, sender);
}

}  // namespace scene
