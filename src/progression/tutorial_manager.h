#pragma once
// The first-time player's guided steps: each shows a text and highlights objects; decoy controls do
// the real action and advance. At the end the tutorial is marked as made and the normal interface
// comes back.
#include <array>
#include <string>
#include <vector>

#include "economy/crate.h"
#include "economy/upgrade.h"
#include "host/event.h"
#include "host/math.h"
#include "host/scene.h"

namespace host::ui {
class Text;
class Button;
}  // namespace host::ui
class GameManager;
class BoxSender;
class CombinationManager;

struct TutorialStep {
  std::string textString;
  // "breakBox", "buyUpgrade", "openUpgrades", "buyPux", "merge" or empty
  std::string instructions;
  host::GameObject* tutorialVisualObjects = nullptr;
  host::GameObject* keepActive = nullptr;
};

class TutorialManager : public host::Component {
 public:
  static inline TutorialManager* Instance = nullptr;

  GameManager* gameManager = nullptr;
  std::array<host::ui::Text*, 4> displayText{};  // coins, diamonds, tickets, skippers
  host::Vector3 firstBoxPos{0.0f};
  host::Vector3 secondBoxPos{0.0f};
  int tutorialStepIndex = -1;
  std::vector<TutorialStep> steps;
  host::ui::Text* text = nullptr;
  BoxSender* boxSender = nullptr;

  void StartTutorial();
  void NextStep();
  void ShowTutorialStep(int stepIndex);
  void CallFunctionString(const std::string& function);
  void EndTutorial();
  void UpdateAllCurrencies(uint64_t coin, int diamonds, int tickets, int skippers);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // "merge": the step waits for the player's first merge and moves on at the next frame (the
  // merge is still under way when it is announced).
  void WaitForMerge();
  void StopWaitingForMerge();
  host::EventToken _mergeToken = 0;
  CombinationManager* _merger = nullptr;
  bool _merged = false;
};

// The tutorial's Pux purchase button: buys once, then advances.
class TutorialDecoyButton : public host::Component {
 public:
  int puxToSpawn = 0;
  int puxArea = 0;
  host::ui::Text* puxName = nullptr;
  host::ui::Text* puxCoinsGenerated = nullptr;
  host::ui::Text* priceInCoin = nullptr;
  host::ui::Button* coinButton = nullptr;
  bool buttonUsed = false;

  void Buy(int coin);

 protected:
  void Awake() override;
};

// Any other tutorial control (open the upgrades, the last step): advances once.
class TutorialDecoyButton_General : public host::Component {
 public:
  bool buttonUsed = false;
  host::ui::Button* button = nullptr;  // the first button among the children

  void Clicked();

 protected:
  void Awake() override;
};

// The tutorial's upgrade button: buys the next level for coins and advances only once it is bought,
// so a refused purchase (too few coins) leaves the step where it is.
class TutorialDecoyUpgrade : public host::Component {
 public:
  Upgrade upgradeType = Upgrade::boxWaitTime;
  std::string priceInCoins;
  bool buttonUsed = false;
  host::ui::Button* button = nullptr;  // the first button among the children

  void Buy();

 protected:
  void Awake() override;
};

// A tutorial crate: advances the tutorial, then breaks like any crate.
class TutorialBoxDecoy : public Crate {
 public:
  Crate* original = nullptr;  // the crate's own behaviour, switched off while the decoy stands in

  void Interact() override;

 protected:
  void OnEnable() override {}  // the crate has landed already
};
