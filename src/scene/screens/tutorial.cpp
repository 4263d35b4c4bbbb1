// The tutorial's screen: its currency labels, its text box, the crate hints and the decoy buttons
// each step shows. The shop and the upgrades are opened through stand-ins that look and stand
// exactly like the side buttons of the normal interface, an arrow pointing at them.
#include <array>
#include <functional>
#include <map>
#include <string>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "economy/box_sender.h"
#include "economy/upgrade_manager.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "progression/tutorial_manager.h"
#include "scene/content.h"
#include "scene/economy_content.h"
#include "scene/game_scene.h"
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/follow_world_point.h"

namespace scene {
namespace {

// The step's decoy buttons and the buy row stand in one place over the board's lower half, clear of
// the area tabs; the text box hangs under the currency labels.
constexpr float kDecoyHeight = 420.0f;
constexpr host::Vector2 kDecoySize{640, 150}, kBuyRowSize{760, 170};
constexpr host::Vector2 kBuyButton{260, 130};
constexpr float kBuyPictureSize = 150.0f;
constexpr float kInset = 10.0f;
constexpr float kCurrencyHeight = 120.0f;
constexpr float kTextBoxTop = 170.0f, kTextBoxHeight = 220.0f;
constexpr host::Color kCurrencyTint{0.1f, 0.1f, 0.2f, 0.6f};
constexpr host::Color kTextBoxTint{1, 1, 1, 0.95f};
// A crate's hint: an arrow pointing down at it from just above.
constexpr float kHintSize = 140.0f;
constexpr host::Vector2 kHintOffset{0.0f, -110.0f};
constexpr int kDecoyTextSize = 46, kTextSize = 40, kBuyNameSize = 38, kPriceSize = 46;

// A tutorial control on its own holder, hidden until its step shows it; the decoy goes on the holder.
host::GameObject* DecoyHolder(host::Scene& scene, const std::string& name, host::GameObject* parent,
                              const std::string& label) {
  host::GameObject* holder = Rect(scene, name, parent, OverBottom(kDecoyHeight, kDecoySize));
  AddButton(scene, name + "Button", holder, kFill, "sprites/button_orange.png", label, kDecoyTextSize);
  holder->SetActive(false);
  return holder;
}

// A side button's stand-in on its own holder, hidden until its step shows it, with an arrow
// pointing at it from the left.
struct SideDecoy {
  host::GameObject* holder;
  host::ui::Button* button;
  host::GameObject* arrow;
};
SideDecoy AddSideDecoy(host::Scene& scene, const std::string& name, host::GameObject* parent,
                       SideButtonSlot slot) {
  host::GameObject* holder = Stretch(scene, name, parent);
  host::ui::Button* b = AddSideButton(scene, name + "Button", holder, slot);
  host::GameObject* arrow = Rect(scene, name + "Arrow", b->gameObject(),
                                 {{0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {-kInset, 0}, {kHintSize, kHintSize}});
  AddImage(arrow, "sprites/icon_arrow_right.png");
  holder->SetActive(false);
  return {holder, b, arrow};
}

host::GameObject* GeneralDecoy(host::Scene& scene, const std::string& name, host::GameObject* parent,
                               const std::string& label) {
  host::GameObject* holder = DecoyHolder(scene, name, parent, label);
  holder->AddComponent<TutorialDecoyButton_General>();
  return holder;
}

}  // namespace

void BuildTutorial(host::Scene& scene, const Content& content, GameScene& game, BoxSender* sender) {
  const EconomyContent& e = *content.economy;
  host::GameObject* canvas =
      Canvas(scene, "TutorialEconomyCanvas", game.tutorialInterface, CanvasLayer::tutorialScreen);
  std::map<std::string, host::GameObject*> objects;
  // The currency labels.
  host::GameObject* bar =
      Rect(scene, "TutorialCurrency", canvas, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-32, kCurrencyHeight}});
  AddImage(bar, "sprites/panel.png", kCurrencyTint);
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
      Rect(scene, "TutorialTextBox", canvas,
           {{0.05f, 1}, {0.95f, 1}, {0.5f, 1}, {0, -kTextBoxTop}, {0, kTextBoxHeight}});
  AddImage(textBox, "sprites/panel.png", kTextBoxTint);
  // Inside the frame of the box.
  host::ui::Text* text =
      AddText(Rect(scene, "TutorialText", textBox, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-120, -40}}), "",
              kTextSize);
  text->horizontalOverflow = host::ui::HorizontalWrapMode::Wrap;
  text->color = kInk;
  // A hint for each tutorial crate (a step hides the objects of the others).
  for (int i = 0; i < 2; ++i) {
    const std::string name = "TutorialCrateHint" + std::to_string(i);
    host::GameObject* hint = Rect(scene, name, canvas, Centred({0, 330}, {kHintSize, kHintSize}));
    AddImage(hint, "sprites/icon_arrow_right.png")->transform()->SetLocalEulerAngles({0, 0, -90});
    // Points down at its crate from just above it.
    hint->AddComponentWith<FollowWorldPoint>([&](FollowWorldPoint& f) {
      f.worldPoint = i == 0 ? e.firstBoxPos : e.secondBoxPos;
      f.screenOffset = kHintOffset;
    });
    hint->SetActive(false);
    objects[name] = hint;
  }
  // Buying the first Pux: the shop's stand-in opens the tutorial's one-row shop.
  host::GameObject* safeArea = SafeArea(scene, canvas);
  host::GameObject* buyStep = Stretch(scene, "TutorialBuyPux", safeArea);
  const SideDecoy shop = AddSideDecoy(scene, "TutorialShop", buyStep, SideButtonSlot::shop);
  shop.holder->SetActive(true);
  host::GameObject* buyRow = Rect(scene, "TutorialBuyPuxRow", buyStep, OverBottom(kDecoyHeight, kBuyRowSize));
  AddImage(buyRow, "sprites/panel_inner.png");
  AddImage(Rect(scene, "TutorialBuyPuxPicture", buyRow,
                {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kInset, 0}, {kBuyPictureSize, kBuyPictureSize}}),
           content.stages[static_cast<size_t>(e.tutorialPuxStage)].sprite.c_str());
  const float nameLeft = kBuyPictureSize + 2 * kInset;
  host::ui::Text* buyName = InkLabel(
      scene, "TutorialBuyPuxName", buyRow, {{0, 0}, {0.6f, 1}, {0, 0.5f}, {nameLeft, 0}, {-nameLeft, 0}},
      content.stages[static_cast<size_t>(e.tutorialPuxStage)].name, kBuyNameSize);
  PriceButton buy = AddPriceButton(
      scene, "TutorialBuyPuxButton", buyRow, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-kInset, 0}, kBuyButton},
      "sprites/button_green.png", kCoinIcon, "TutorialBuyPuxPrice", e.tutorialPuxPrice, kPriceSize);
  host::ui::Button* buyButton = buy.button;
  host::ui::Text* price = buy.price;
  buyRow->AddComponentWith<TutorialDecoyButton>([&](TutorialDecoyButton& d) {
    d.puxToSpawn = e.tutorialPuxStage;
    d.puxArea = content.stages[static_cast<size_t>(e.tutorialPuxStage)].area;
    d.puxName = buyName;
    d.priceInCoin = price;
    d.coinButton = buyButton;
  });
  buyRow->SetActive(false);
  shop.button->onClick.Add([buyRow, arrow = shop.arrow] {
    buyRow->SetActive(true);
    arrow->SetActive(false);
  });
  buyStep->SetActive(false);
  objects["TutorialBuyPux"] = buyStep;
  host::GameObject* openUpgrades =
      AddSideDecoy(scene, "TutorialOpenUpgrades", safeArea, SideButtonSlot::upgrades).holder;
  openUpgrades->AddComponent<TutorialDecoyButton_General>();
  objects["TutorialOpenUpgrades"] = openUpgrades;
  // The crate upgrade bought for real: the same purchase as the panel's row.
  const UpgradeContent& boxes = e.upgrades[static_cast<size_t>(Upgrade::boxWaitTime)];
  const std::string firstPrice = boxes.costInCoins.empty() ? "0" : boxes.costInCoins.front();
  host::GameObject* buyUpgrade =
      DecoyHolder(scene, "TutorialBuyUpgrade", canvas, boxes.name + ": " + firstPrice);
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

}  // namespace scene
