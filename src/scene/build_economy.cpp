#include "scene/build_economy.h"

#include <map>
#include <string>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/generic_object.h"
#include "core/pool_manager.h"
#include "creatures/anim_pux.h"
#include "creatures/pux.h"
#include "economy/box_sender.h"
#include "economy/coins_generator.h"
#include "economy/crate.h"
#include "economy/pux_buy_prices.h"
#include "economy/recolector_manager.h"
#include "economy/tween_coin.h"
#include "economy/upgrade_manager.h"
#include "host/camera.h"
#include "host/physics.h"
#include "host/render.h"
#include "host/screen.h"
#include "host/settings_store.h"
#include "host/sprite_renderer.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/scroll_list.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "progression/achievement_manager.h"
#include "progression/open_lootbox_anim.h"
#include "progression/tutorial_manager.h"
#include "scene/build_powers.h"
#include "scene/economy_content.h"
#include "scene/game_scene.h"
#include "scene/interface_parts.h"
#include "ui/follow_world_point.h"

namespace scene {
namespace {

host::Sprite LoadSprite(const char* path, float pixelsPerUnit = 160.0f) {
  host::Renderer* r = host::Renderer::Current();
  return r ? r->LoadSprite(path, pixelsPerUnit) : host::Sprite{};
}

const host::Texture* LoadTexture(const std::string& path) {
  host::Renderer* r = host::Renderer::Current();
  return r ? r->LoadTexture(path) : nullptr;
}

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

// The rows and panels below keep every window out of the Puxes' way: they open over the board and
// close with their own button.
host::ui::Button* AddButton(host::Scene& scene, const std::string& name, host::GameObject* parent,
                            const Box& box, const std::string& label, const char* look, int textSize = 40) {
  host::GameObject* go = Rect(scene, name, parent, box);
  AddImage(go, look)->raycastTarget = true;
  host::ui::Button* button = go->AddComponent<host::ui::Button>();
  if (!label.empty()) AddText(Stretch(scene, name + "Label", go), label, textSize);
  return button;
}

host::GameObject* Window(host::Scene& scene, const std::string& name, host::GameObject* canvas,
                         const std::string& title) {
  host::GameObject* window = Stretch(scene, name, canvas);
  AddImage(window, nullptr, {0.0f, 0.0f, 0.0f, 0.55f})->raycastTarget = true;  // blocks the board behind
  host::GameObject* panel =
      Rect(scene, name + "Panel", window, {{0.05f, 0.1f}, {0.95f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  AddImage(panel, "sprites/panel.png", {0.16f, 0.2f, 0.35f, 0.97f});
  AddText(Rect(scene, name + "Title", panel, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {800, 90}}),
          title, 64);
  host::ui::Button* close = AddButton(scene, name + "Close", panel,
                                      {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-20, -20}, {110, 110}}, "",
                                      "sprites/button_red.png");
  AddImage(Stretch(scene, name + "CloseIcon", close->gameObject()), "sprites/icon_close.png");
  close->onClick.Add([window] { window->SetActive(false); });
  window->SetActive(false);
  return panel;
}

// A short effect: back to its pool after its seconds.
class ReleaseAfter : public host::Component {
 public:
  float seconds = 0.4f;

 protected:
  void OnEnable() override { StartRoutine(Run(seconds)); }

 private:
  host::Routine Run(float wait) {
    co_await host::Wait::Seconds(wait);
    if (GenericObject* pooled = gameObject()->GetComponent<GenericObject>()) pooled->Release();
  }
};

// The rows of a window: a list under its title that scrolls when they do not fit; hidden rows
// leave no gaps. Returns the object the rows go under.
host::GameObject* RowList(host::Scene& scene, const std::string& name, host::GameObject* panel,
                          float spacing) {
  host::GameObject* viewport = Rect(scene, name, panel, {{0, 0}, {1, 1}, {0.5f, 1}, {0, -140}, {0, -170}});
  AddImage(viewport, nullptr, {0, 0, 0, 0})->raycastTarget = true;  // drags on the gaps scroll too
  host::GameObject* content =
      Rect(scene, name + "Content", viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  viewport->AddComponentWith<host::ui::ScrollList>([&](host::ui::ScrollList& l) {
    l.content = content->GetComponent<host::ui::RectTransform>();
    l.spacing = spacing;
  });
  return content;
}

// Shop rows are offered for the stages already passed: those below the highest stage discovered.
class OfferedStages : public host::Component {
 public:
  std::vector<host::GameObject*> rows;  // index = stage

 protected:
  void OnEnable() override {
    token_ = GameManager::OnEvolutionReached.Add([this](int) { Refresh(); });
    Refresh();
  }
  void OnDisable() override { GameManager::OnEvolutionReached.Remove(token_); }

 private:
  void Refresh() {
    const int last = GameManager::Instance ? GameManager::Instance->lastEvolutionDiscovered : 1;
    for (size_t s = 0; s < rows.size(); ++s) rows[s]->SetActive(static_cast<int>(s) < std::max(last, 1));
  }
  host::EventToken token_ = 0;
};

host::GameObject* RowRect(host::Scene& scene, const std::string& name, host::GameObject* parent,
                          float height) {
  return Rect(scene, name, parent, {{0.04f, 1.0f}, {0.96f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {0, height}});
}

host::ui::Text* Label(host::Scene& scene, const std::string& name, host::GameObject* parent, const Box& box,
                      const std::string& text, int size,
                      host::ui::TextAnchor align = host::ui::TextAnchor::MiddleLeft) {
  host::ui::Text* t = AddText(Rect(scene, name, parent, box), text, size);
  t->alignment = align;
  return t;
}

// ---------------------------------------------------------------- windows

PuxBuyPrices* BuildShop(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  const EconomyContent& e = *content.economy;
  host::GameObject* panel = Window(scene, "ShopWindow", canvas, "TIENDA");
  host::GameObject* list = RowList(scene, "ShopList", panel, 10.0f);
  OfferedStages* offered = panel->AddComponent<OfferedStages>();
  PuxBuyPrices* prices = nullptr;
  std::vector<BuyPux_Slot*> slots;
  for (const ShopRowContent& r : e.shop) {
    const std::string n = std::to_string(r.stage);
    host::GameObject* row = RowRect(scene, "Row" + n, list, 120.0f);
    AddImage(row, "sprites/panel_inner.png", {1, 1, 1, 0.9f});
    AddImage(Rect(scene, "ShopPicture" + n, row, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {110, 110}}),
             content.stages[static_cast<size_t>(r.stage)].sprite.c_str());
    host::ui::Text* name =
        Label(scene, "ShopName" + n, row, {{0, 0}, {0.45f, 1}, {0, 0.5f}, {130, 0}, {-130, 0}}, "", 36);
    name->color = {0.15f, 0.15f, 0.25f, 1.0f};
    host::ui::Button* coin =
        AddButton(scene, "ShopBuyCoin" + n, row, {{0.47f, 0.5f}, {0.47f, 0.5f}, {0, 0.5f}, {0, 0}, {260, 96}},
                  "", "sprites/button_green.png");
    host::ui::Text* coinPrice =
        Label(scene, "ShopCoinPrice" + n, coin->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
              r.coinPrice, 40, host::ui::TextAnchor::MiddleCenter);
    host::ui::Button* gem = AddButton(scene, "ShopBuyDiamond" + n, row,
                                      {{0.76f, 0.5f}, {0.76f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 96}}, "",
                                      "sprites/button_blue.png");
    host::ui::Text* gemPrice = Label(scene, "ShopDiamondPrice" + n, gem->gameObject(),
                                     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, r.diamondPrice, 40,
                                     host::ui::TextAnchor::MiddleCenter);
    slots.push_back(row->AddComponentWith<BuyPux_Slot>([&](BuyPux_Slot& s) {
      s.puxPrefName = content.stages[static_cast<size_t>(r.stage)].name;
      s.puxToSpawn = r.stage;
      s.puxArea = content.stages[static_cast<size_t>(r.stage)].area;
      s.puxName = name;
      s.priceInCoin = coinPrice;
      s.priceInDiamonds = gemPrice;
      s.coinButton = coin;
      s.gemButton = gem;
    }));
    offered->rows.push_back(row);
  }
  prices = panel->AddComponentWith<PuxBuyPrices>([&](PuxBuyPrices& p) { p.slot = slots; });
  return prices;
}

void BuildUpgrades(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  const EconomyContent& e = *content.economy;
  host::GameObject* panel = Window(scene, "UpgradesWindow", canvas, "MEJORAS");
  host::GameObject* list = RowList(scene, "UpgradesList", panel, 10.0f);
  for (int u = 1; u < kUpgradeCount; ++u) {
    const UpgradeContent& up = e.upgrades[static_cast<size_t>(u)];
    const std::string n = UpgradeName(static_cast<Upgrade>(u));
    host::GameObject* row = RowRect(scene, "Row" + n, list, 220.0f);
    AddImage(row, "sprites/panel_inner.png", {1, 1, 1, 0.9f});
    const host::Color ink{0.15f, 0.15f, 0.25f, 1.0f};
    host::ui::Text* name =
        Label(scene, "UpgradeName" + n, row, {{0, 1}, {0.6f, 1}, {0, 1}, {20, -10}, {-20, 60}}, up.name, 44);
    name->color = ink;
    host::ui::Text* desc = Label(scene, "UpgradeDescription" + n, row,
                                 {{0, 1}, {0.6f, 1}, {0, 1}, {20, -70}, {-20, 50}}, up.description, 28);
    desc->color = ink;
    host::ui::Text* indicator =
        Label(scene, "UpgradeIndicator" + n, row, {{0.6f, 1}, {1, 1}, {0, 1}, {0, -10}, {-20, 60}}, "", 40);
    indicator->color = ink;
    host::GameObject* sliderObject =
        Rect(scene, "UpgradeSlider" + n, row, {{0, 0}, {0.45f, 0}, {0, 0}, {20, 30}, {-20, 40}});
    AddImage(sliderObject, "sprites/progress_bar_bg.png");
    host::GameObject* fill =
        Rect(scene, "UpgradeSliderFill" + n, sliderObject, {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    AddImage(fill, "sprites/progress_bar_fill.png");
    host::ui::Slider* slider = sliderObject->AddComponentWith<host::ui::Slider>([&](host::ui::Slider& s) {
      s.fillRect = fill->GetComponent<host::ui::RectTransform>();
      s.interactable = false;
      s.wholeNumbers = true;
    });
    host::ui::Text* level =
        Label(scene, "UpgradeLevel" + n, row, {{0.45f, 0}, {0.55f, 0}, {0, 0}, {10, 30}, {0, 40}}, "", 36);
    level->color = ink;
    host::ui::Button* coin =
        AddButton(scene, "UpgradeBuyCoin" + n, row, {{0.56f, 0}, {0.56f, 0}, {0, 0}, {0, 15}, {230, 90}}, "",
                  "sprites/button_green.png");
    host::ui::Text* coinPrice =
        Label(scene, "UpgradeCoinPrice" + n, coin->gameObject(),
              {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "", 38, host::ui::TextAnchor::MiddleCenter);
    host::ui::Button* gem =
        AddButton(scene, "UpgradeBuyDiamond" + n, row, {{0.79f, 0}, {0.79f, 0}, {0, 0}, {0, 15}, {190, 90}},
                  "", "sprites/button_blue.png");
    host::ui::Text* gemPrice =
        Label(scene, "UpgradeDiamondPrice" + n, gem->gameObject(),
              {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "", 38, host::ui::TextAnchor::MiddleCenter);
    row->AddComponentWith<BuyUpgrade_Slot>([&](BuyUpgrade_Slot& s) {
      s.upgradeType = static_cast<Upgrade>(u);
      s.upgradeName = name;
      s.upgradeDescription = desc;
      s.upgradeIndicator = indicator;
      s.priceInCoin = coinPrice;
      s.priceInDiamond = gemPrice;
      s.sliderValue = level;
      s.upgradeSlider = slider;
      s.buyButtonCoin = coin;
      s.buyButtonDiamond = gem;
    });
  }
}

AchievementManager* BuildAchievements(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  const EconomyContent& e = *content.economy;
  host::GameObject* panel = Window(scene, "AchievementsWindow", canvas, "LOGROS");
  host::GameObject* list = RowList(scene, "AchievementsList", panel, 10.0f);
  std::vector<const host::Texture*> coins = {LoadTexture("sprites/icon_coin.png"),
                                             LoadTexture("sprites/icon_diamond.png")};
  for (const AchievementRowContent& a : e.achievements) {
    const std::string n = std::string(AchievementName(a.kind)) + std::to_string(a.tier);
    host::GameObject* row = RowRect(scene, "Row" + n, list, 120.0f);
    AddImage(row, "sprites/panel_inner.png", {1, 1, 1, 0.9f});
    const host::Color ink{0.15f, 0.15f, 0.25f, 1.0f};
    host::ui::Image* cup =
        AddImage(Rect(scene, "Cup" + n, row, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {90, 90}}),
                 "sprites/icon_achievements.png");
    host::ui::Text* desc = Label(scene, "AchievementDescription" + n, row,
                                 {{0, 0.5f}, {0.55f, 1}, {0, 0.5f}, {110, 0}, {-110, 0}}, a.description, 34);
    desc->color = ink;
    host::ui::Text* progress = Label(scene, "AchievementProgress" + n, row,
                                     {{0, 0}, {0.55f, 0.5f}, {0, 0.5f}, {110, 0}, {-110, 0}}, "", 30);
    progress->color = ink;
    host::GameObject* reference =
        Rect(scene, "AchievementReward" + n, row, {{0.58f, 0}, {0.78f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    host::ui::Image* refIcon = AddImage(Rect(scene, "AchievementRewardIcon" + n, reference,
                                             {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {60, 60}}),
                                        nullptr);
    host::ui::Text* rewardRef = Label(scene, "AchievementRewardText" + n, reference,
                                      {{0, 0}, {1, 1}, {0, 0.5f}, {70, 0}, {-70, 0}}, a.reward, 36);
    rewardRef->color = ink;
    host::ui::Button* claim =
        AddButton(scene, "Claim" + n, row, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {220, 96}}, "",
                  "sprites/button_orange.png");
    host::ui::Image* claimIcon = AddImage(Rect(scene, "ClaimIcon" + n, claim->gameObject(),
                                               {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {60, 60}}),
                                          nullptr);
    host::ui::Text* reward = Label(scene, "ClaimText" + n, claim->gameObject(),
                                   {{0, 0}, {1, 1}, {0, 0.5f}, {75, 0}, {-75, 0}}, a.reward, 38);
    host::GameObject* check =
        Rect(scene, "Check" + n, row, {{0.78f, 0.5f}, {0.78f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 70}});
    AddImage(check, "sprites/icon_check.png");
    row->AddComponentWith<Achievement_Slot>([&](Achievement_Slot& s) {
      s.achievementType = a.kind;
      s.rewardCoinType = a.currency;
      s.achievementId = a.tier;
      s.achievementMaxObjective = a.goal;
      s.checkmarkObject = check;
      s.rewardReferenceObject = reference;
      s.rewardButtonObject = claim->gameObject();
      s.claimButton = claim;
      s.description = desc;
      s.sliderProgress = progress;
      s.reward = reward;
      s.rewardRef = rewardRef;
      s.coinImages = {refIcon, claimIcon};
      s.cup = cup;
      s.coinsSpr = coins;
    });
  }
  return scene.CreateObject("AchievementManager")
      ->AddComponentWith<AchievementManager>([&](AchievementManager& m) { m.achievementSlotsParent = list; });
}

void BuildLootbox(host::Scene& scene, const Content& content, host::GameObject* canvas) {
  host::GameObject* panel = Stretch(scene, "LootboxWindow", canvas);
  AddImage(panel, nullptr, {0.0f, 0.0f, 0.0f, 0.7f})->raycastTarget = true;
  host::GameObject* glow =
      Rect(scene, "LootboxGlow", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {700, 700}});
  AddImage(glow, "sprites/god_rays.png");
  host::GameObject* box =
      Rect(scene, "LootboxBox", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 420}});
  AddImage(box, "sprites/crate_metal.png");
  host::GameObject* prev =
      Rect(scene, "LootboxPux", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 160}, {380, 380}});
  host::ui::Image* preview = AddImage(prev, nullptr);
  host::GameObject* buttons =
      Rect(scene, "LootboxButtons", panel, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 260}, {900, 140}});
  host::ui::Button* claim =
      AddButton(scene, "LootboxClaimButton", buttons, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {420, 130}},
                "RECLAMAR", "sprites/button_green.png", 48);
  host::ui::Button* evolve =
      AddButton(scene, "LootboxEvolveButton", buttons, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {420, 130}},
                "EVOLUCIONAR", "sprites/button_purple.png", 44);
  AddImage(Rect(scene, "LootboxEvolveIcon", evolve->gameObject(),
                {{0, 1}, {0, 1}, {0.5f, 0.5f}, {10, -10}, {70, 70}}),
           "sprites/icon_video_ad.png");
  std::vector<const host::Texture*> pictures;
  for (const StageContent& s : content.stages) pictures.push_back(LoadTexture(s.sprite));
  OpenLootboxAnim* anim =
      scene.CreateObject("OpenLootboxAnim")->AddComponentWith<OpenLootboxAnim>([&](OpenLootboxAnim& a) {
        a.panel = panel;
        a.box = box->GetComponent<host::ui::RectTransform>();
        a.glow = glow->AddComponent<host::ui::CanvasGroup>();
        a.buttons = buttons->AddComponent<host::ui::CanvasGroup>();
        a.evolutionPrev = preview;
        a.evolutions = pictures;
        a.evoButton = evolve->gameObject();
      });
  claim->onClick.Add([anim] { anim->Claim(); });
  evolve->onClick.Add([anim] { anim->Evolve(); });
  panel->SetActive(false);
}

// A tutorial control on its own holder, hidden until its step shows it; the decoy goes on the holder.
host::GameObject* DecoyHolder(host::Scene& scene, const std::string& name, host::GameObject* parent,
                              const std::string& label) {
  host::GameObject* holder =
      Rect(scene, name, parent, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 420}, {640, 150}});
  AddButton(scene, name + "Button", holder, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, label,
            "sprites/button_orange.png", 46);
  holder->SetActive(false);
  return holder;
}

host::GameObject* GeneralDecoy(host::Scene& scene, const std::string& name, host::GameObject* parent,
                               const std::string& label) {
  host::GameObject* holder = DecoyHolder(scene, name, parent, label);
  holder->AddComponent<TutorialDecoyButton_General>();
  return holder;
}

void BuildTutorial(host::Scene& scene, const Content& content, GameScene& game, BoxSender* sender) {
  const EconomyContent& e = *content.economy;
  host::GameObject* canvas = Canvas(scene, "TutorialEconomyCanvas", game.tutorialInterface, 21);
  std::map<std::string, host::GameObject*> objects;
  // The currency labels.
  host::GameObject* bar =
      Rect(scene, "TutorialCurrency", canvas, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-32, 120}});
  AddImage(bar, "sprites/panel.png", {0.1f, 0.1f, 0.2f, 0.6f});
  std::array<host::ui::Text*, 4> texts{};
  const char* icons[4] = {"sprites/icon_coin.png", "sprites/icon_diamond.png", "sprites/icon_ticket.png",
                          "sprites/icon_skipper.png"};
  for (int i = 0; i < 4; ++i) {
    host::GameObject* slot = Rect(scene, "TutorialCurrency" + std::to_string(i), bar,
                                  {{i / 4.0f, 0}, {(i + 1) / 4.0f, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12}});
    AddImage(Rect(scene, "TutorialCurrencyIcon" + std::to_string(i), slot,
                  {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {4, 0}, {84, 84}}),
             icons[i]);
    texts[static_cast<size_t>(i)] = AddText(Rect(scene, "TutorialCurrencyText" + std::to_string(i), slot,
                                                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {44, 0}, {-92, 0}}),
                                            "0", 52);
  }
  bar->SetActive(false);
  objects["TutorialCurrency"] = bar;
  host::GameObject* textBox =
      Rect(scene, "TutorialTextBox", canvas, {{0.05f, 1}, {0.95f, 1}, {0.5f, 1}, {0, -170}, {0, 220}});
  AddImage(textBox, "sprites/panel.png", {1, 1, 1, 0.95f});
  // Inside the frame of the box.
  host::ui::Text* text = AddText(
      Rect(scene, "TutorialText", textBox, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-120, -40}}), "", 40);
  text->horizontalOverflow = host::ui::HorizontalWrapMode::Wrap;
  text->color = {0.15f, 0.15f, 0.25f, 1.0f};
  // A hint for each tutorial crate (a step hides the objects of the others).
  for (int i = 0; i < 2; ++i) {
    const std::string name = "TutorialCrateHint" + std::to_string(i);
    host::GameObject* hint =
        Rect(scene, name, canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 330}, {140, 140}});
    AddImage(hint, "sprites/icon_arrow_right.png")->transform()->SetLocalEulerAngles({0, 0, -90});
    // Points down at its crate from just above it.
    hint->AddComponentWith<FollowWorldPoint>([&](FollowWorldPoint& f) {
      f.worldPoint = i == 0 ? e.firstBoxPos : e.secondBoxPos;
      f.screenOffset = {0.0f, -110.0f};
    });
    hint->SetActive(false);
    objects[name] = hint;
  }
  // Buying the first Pux.
  host::GameObject* buyRow =
      Rect(scene, "TutorialBuyPux", canvas, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 420}, {760, 170}});
  AddImage(buyRow, "sprites/panel_inner.png");
  AddImage(
      Rect(scene, "TutorialBuyPuxPicture", buyRow, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {150, 150}}),
      content.stages[static_cast<size_t>(e.tutorialPuxStage)].sprite.c_str());
  host::ui::Text* buyName =
      Label(scene, "TutorialBuyPuxName", buyRow, {{0, 0}, {0.6f, 1}, {0, 0.5f}, {170, 0}, {-170, 0}},
            content.stages[static_cast<size_t>(e.tutorialPuxStage)].name, 38);
  buyName->color = {0.15f, 0.15f, 0.25f, 1.0f};
  host::ui::Button* buyButton =
      AddButton(scene, "TutorialBuyPuxButton", buyRow,
                {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {260, 130}}, "", "sprites/button_green.png");
  host::ui::Text* price = Label(scene, "TutorialBuyPuxPrice", buyButton->gameObject(),
                                {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, e.tutorialPuxPrice, 46,
                                host::ui::TextAnchor::MiddleCenter);
  buyRow->AddComponentWith<TutorialDecoyButton>([&](TutorialDecoyButton& d) {
    d.puxToSpawn = e.tutorialPuxStage;
    d.puxArea = content.stages[static_cast<size_t>(e.tutorialPuxStage)].area;
    d.puxName = buyName;
    d.priceInCoin = price;
    d.coinButton = buyButton;
  });
  buyRow->SetActive(false);
  objects["TutorialBuyPux"] = buyRow;
  objects["TutorialOpenUpgrades"] = GeneralDecoy(scene, "TutorialOpenUpgrades", canvas, "MEJORAS");
  // The crate upgrade bought for real: the same purchase as the panel's row.
  const UpgradeContent& boxes = e.upgrades[static_cast<size_t>(Upgrade::boxWaitTime)];
  const std::string firstPrice = boxes.costInCoins.empty() ? "0" : boxes.costInCoins.front();
  host::GameObject* buyUpgrade = DecoyHolder(scene, "TutorialBuyUpgrade", canvas, boxes.name + ": " + firstPrice);
  buyUpgrade->AddComponentWith<TutorialDecoyUpgrade>([&](TutorialDecoyUpgrade& d) {
    d.upgradeType = Upgrade::boxWaitTime;
    d.priceInCoins = firstPrice;
  });
  objects["TutorialBuyUpgrade"] = buyUpgrade;
  objects["TutorialDone"] = GeneralDecoy(scene, "TutorialDone", canvas, "¡A JUGAR!");

  scene.CreateObject("TutorialManager", game.tutorialInterface->transform())
      ->AddComponentWith<TutorialManager>([&](TutorialManager& t) {
        t.gameManager = game.gameManager;
        t.displayText = texts;
        t.firstBoxPos = e.firstBoxPos;
        t.secondBoxPos = e.secondBoxPos;
        t.text = text;
        t.boxSender = sender;
        for (const TutorialStepContent& s : e.tutorialSteps) {
          auto find = [&](const std::string& name) -> host::GameObject* {
            auto it = objects.find(name);
            return it == objects.end() ? nullptr : it->second;
          };
          t.steps.push_back({s.text, s.instructions, find(s.show), find(s.keep)});
        }
      });
}

}  // namespace

CoinsGenerator* AddCoinsGenerator(host::GameObject& pux, const EconomyContent& e, int stage) {
  const auto& rewards = e.rewardAssets[static_cast<size_t>(stage)];
  const StageEconomyContent& s = e.stages[static_cast<size_t>(stage)];
  host::GameObject* spawn = pux.scene()->CreateObject("CoinSpawnPoint", pux.transform());
  spawn->transform()->localPosition = {0.0f, 1.4f, 0.0f};
  CoinsGenerator* generator = pux.AddComponentWith<CoinsGenerator>([&](CoinsGenerator& g) {
    g.probabilityMaster = e.probabilityMaster;
    g.scaleCoinHolder = &e.coinTextScaleByArea;
    g.scalePoopHolder = &e.droppingScaleByArea;
    g.coinIndicatorSpawnPoint = spawn->transform();
    g.anim = pux.GetComponent<AnimPux>();
    for (const auto& r : rewards) g.rewardProbability.push_back({r.get()});
    g.secondsBetweenDrops = s.secondsBetweenDrops;
    g.secondsBetweenCookieDrops = s.secondsBetweenCookieDrops;
    g.powerUpSecondsHolder = &e.upgrades[static_cast<size_t>(Upgrade::cookieTime)].holder;
    g.powerUpSeconds = e.powerUpSeconds;
    g.extraCoinReward = e.extraCoinReward;
  });
  AddCookieGlow(pux, *generator);
  return generator;
}

Prefab EconomyPropPrefab(const Content& content, int propId) {
  if (!content.economy) return {};
  Prefab p;
  const int layer = content.interactablesLayer;
  const float coinSeconds = content.economy->coinTextSeconds;
  auto pooled = [](host::GameObject& go) { go.AddComponent<GenericObject>(); };
  auto crate = [layer](host::GameObject& go, const char* picture) {
    go.layer = layer;
    go.AddComponentWith<host::BoxCollider>([](host::BoxCollider& b) {
      b.size = {1.1f, 1.1f, 1.1f};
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
        host::GameObject* visual = go.scene()->CreateObject("CoinVisual", go.transform());
        AddPicture(*visual, "sprites/coin.png", {0.45f, 0.45f}, 0);
        host::GameObject* end = go.scene()->CreateObject("CoinEnd", go.transform());
        end->transform()->localPosition = {0.0f, 1.0f, 0.0f};
        // The amount, on an overlay of its own that follows the rising coin.
        host::GameObject* canvas = Canvas(*go.scene(), "CoinTextCanvas", &go, 5);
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
  const host::Sprite dropping = LoadSprite("sprites/dropping.png");
  for (auto& stage : content.economy->rewardAssets)
    for (auto& r : stage) r->poopSprite = dropping;

  scene.CreateObject("UpgradeManager")->AddComponentWith<UpgradeManager>([&](UpgradeManager& u) {
    u.maxUpgradeLevel.assign(kUpgradeCount, 0);
    u.upgradeData.resize(kUpgradeCount);
    for (int i = 1; i < kUpgradeCount; ++i) {
      const UpgradeContent& c = e.upgrades[static_cast<size_t>(i)];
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
    b.secondsBetweenBoxHolder = &e.upgrades[static_cast<size_t>(Upgrade::boxWaitTime)].holder;
    b.powerBoxLimiterHolder = &e.upgrades[static_cast<size_t>(Upgrade::specialBoxEvolution)].holder;
  });
  game.gameManager->recolectorManager =
      scene.CreateObject("RecolectorManager")->AddComponentWith<RecolectorManager>([&](RecolectorManager& r) {
        r.recolectorHolder = &e.upgrades[static_cast<size_t>(Upgrade::coinRecolector)].holder;
      });

  host::GameObject* canvas = Canvas(scene, "EconomyCanvas", game.gameInterface, 30);
  host::GameObject* windows = Canvas(scene, "EconomyWindows", game.gameInterface, 40);
  BuildShop(scene, content, windows);
  BuildUpgrades(scene, content, windows);
  BuildAchievements(scene, content, windows);
  // The side buttons that open the windows.
  const char* names[3] = {kShopButton, kUpgradesButton, kAchievementsButton};
  const char* windowNames[3] = {"ShopWindow", "UpgradesWindow", "AchievementsWindow"};
  const char* icons[3] = {"sprites/icon_shop.png", "sprites/icon_upgrades.png",
                          "sprites/icon_achievements.png"};
  // Clear of notches and rounded corners.
  host::GameObject* side = SafeArea(scene, canvas);
  for (int i = 0; i < 3; ++i) {
    host::ui::Button* b = AddButton(scene, names[i], side,
                                    {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 200.0f - 170.0f * i}, {150, 150}},
                                    "", "sprites/button_blue.png");
    AddImage(Stretch(scene, std::string(names[i]) + "Icon", b->gameObject()), icons[i]);
    host::GameObject* window = scene.Find(windowNames[i]);
    b->onClick.Add([window] {
      if (window) window->SetActive(true);
    });
  }
  host::GameObject* lootboxCanvas = Canvas(scene, "LootboxCanvas", nullptr, 60);
  BuildLootbox(scene, content, lootboxCanvas);
  BuildTutorial(scene, content, game, sender);
}

}  // namespace scene
