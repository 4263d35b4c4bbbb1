/*
 * Walks the player through a list of steps: NextStep raises tutorialStepIndex, shows that step's
 * objects and text and runs its instruction. Control comes back to NextStep from two sides: the
 * decoy components call it through TutorialManager::Instance, and a merge sets a flag that Update
 * acts on. Once the index passes the last step, EndTutorial lets crates fall, stores the result
 * and gives the normal interface back. The button decoys guard themselves with buttonUsed, while
 * the crate decoy removes itself after one use.
 */
#include "progression/tutorial_manager.h"

#include "core/abbrevation_utility.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/sfx.h"
#include "creatures/combination_manager.h"
#include "economy/box_sender.h"
#include "economy/upgrade_manager.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "host/ui/button.h"
#include "host/ui/text.h"

void TutorialManager::Awake() {
  host::PublishInstance(Instance, this);
}

void TutorialManager::OnEnable() {
  if (Instance != this) host::PublishInstance(Instance, this);
}

void TutorialManager::OnDisable() {
  StopWaitingForMerge();
}

void TutorialManager::OnDestroy() {
  StopWaitingForMerge();
  host::RetractInstance(Instance, this);
}

// Drops an earlier subscription first, so one handler at most is registered. The manager is kept
// in _merger so that the handler is later removed from the object it was added to, even if
// CombinationManager::Instance has changed by then.
void TutorialManager::WaitForMerge() {
  StopWaitingForMerge();
  _merger = CombinationManager::Instance;
  if (!_merger) return;
  _merged = false;
  // The handler captures this, so it must be removed before the component goes; OnDisable and
  // OnDestroy both see to that.
  _mergeToken = _merger->combinationEvent.Add([this] { _merged = true; });
}

// May be called with no wait running: a null _merger skips the removal. Clearing _merged also
// drops a merge that was announced but not yet acted on, so it can't advance a later step.
void TutorialManager::StopWaitingForMerge() {
  if (_merger) _merger->combinationEvent.Remove(_mergeToken);
  _merger = nullptr;
  _mergeToken = 0;
  _merged = false;
}

void TutorialManager::StartTutorial() {
  if (GameManager* gm = gameManager ? gameManager : GameManager::Instance) gm->InterfaceMode(1);
  // The index starts at -1, so this first call lands on step 0.
  NextStep();
}

void TutorialManager::NextStep() {
  // A step left by another way must not leave its merge wait behind, or a later merge would
  // advance the tutorial once more.
  StopWaitingForMerge();
  ++tutorialStepIndex;
  host::Log::Info("Steps" + std::to_string(steps.size()));
  // The size is cast before 1 is taken off: an empty list gives -1, so index 0 ends the tutorial
  // at once. With 5 steps, index 4 is still shown and index 5 ends it.
  if (tutorialStepIndex > static_cast<int>(steps.size()) - 1) {
    EndTutorial();
    return;
  }
  ShowTutorialStep(tutorialStepIndex);
  host::Log::Info(std::to_string(tutorialStepIndex) + "Step");
}

// Goes through the whole list, so the highlights of the other steps are switched off in the same
// pass. keepActive is only switched on here and stays on through later steps until EndTutorial.
void TutorialManager::ShowTutorialStep(int stepIndex) {
  for (int k = 0; k < static_cast<int>(steps.size()); ++k) {
    TutorialStep& step = steps[static_cast<size_t>(k)];
    if (k == stepIndex) {
      if (step.tutorialVisualObjects) step.tutorialVisualObjects->SetActive(true);
      if (text) text->SetText(step.textString);
      if (!step.instructions.empty()) {
        CallFunctionString(step.instructions);
        host::Log::Info("Calling function");
      }
      if (step.keepActive) step.keepActive->SetActive(true);
    } else if (step.tutorialVisualObjects) {
      step.tutorialVisualObjects->SetActive(false);
    }
  }
}

void TutorialManager::CallFunctionString(const std::string& function) {
  if (function == "merge") {
    WaitForMerge();
    return;
  }
  if (function != "breakBox") return;  // the other steps are done through the normal controls
  BoxSender* sender = boxSender ? boxSender : BoxSender::instance;
  if (!sender) return;
  // Steps 0 and 1 have their own positions; a "breakBox" at a later index drops its crate at the
  // origin.
  const host::Vector3 at = tutorialStepIndex == 0   ? firstBoxPos
                           : tutorialStepIndex == 1 ? secondBoxPos
                                                    : host::Vector3(0.0f);
  // The list's size before the call is the only sign here of whether a crate was added; the new
  // one is then taken from the end of the list.
  const size_t before = sender->crateList.size();
  sender->CreateNewBox(false, at);
  if (sender->crateList.size() == before) return;  // no crate could be taken
  Crate* crate = sender->crateList.back();
  // The decoy takes over the crate's references because it runs BreakCrate itself, and keeps
  // original so that Interact can hand over the listed crate.
  TutorialBoxDecoy* decoy = crate->gameObject()->AddComponentWith<TutorialBoxDecoy>([&](TutorialBoxDecoy& d) {
    d.boxSender = crate->boxSender;
    d.particleSpawnPoint = crate->particleSpawnPoint;
    d.puxSpawnPoint = crate->puxSpawnPoint;
    d.original = crate;
  });
  (void)decoy;
  // Two Crate components now share one object, so the ordinary one is switched off until the decoy
  // has been used.
  crate->SetEnabled(false);
}

void TutorialManager::EndTutorial() {
  BoxSender* sender = boxSender ? boxSender : BoxSender::instance;
  // BuildEconomy holds crates back while the stored "Tutorial" value isn't 1. It reads that value
  // only when the scene is built, so the running sender has to be released here too.
  if (sender) sender->canSendBoxes = true;
  for (TutorialStep& step : steps) {
    if (step.tutorialVisualObjects) step.tutorialVisualObjects->SetActive(false);
    if (step.keepActive) step.keepActive->SetActive(false);
  }
  host::Prefs::SetInt("Tutorial", 1);
  if (GameManager* gm = gameManager ? gameManager : GameManager::Instance) gm->InterfaceMode(0);
}

void TutorialManager::Update() {
  // The flag is cleared before the next step starts, so one merge advances one step even if the
  // following step waits for a merge as well.
  if (_merged) {
    StopWaitingForMerge();
    NextStep();
  }
  GameManager* gm = gameManager ? gameManager : GameManager::Instance;
  if (gm) UpdateAllCurrencies(gm->Coins(), gm->Diamonds(), gm->Tickets(), gm->Skippers());
}

void TutorialManager::UpdateAllCurrencies(uint64_t coin, int diamonds, int tickets, int skippers) {
  const std::string values[4] = {AbbrevationUtility::AbbreviateNumber(std::to_string(coin)),
                                 std::to_string(diamonds), std::to_string(tickets), std::to_string(skippers)};
  for (size_t i = 0; i < 4; ++i)
    if (displayText[i] && displayText[i]->text() != values[i]) displayText[i]->SetText(values[i]);
}

// ---------------------------------------------------------------- decoys

void TutorialDecoyButton::Awake() {
  if (coinButton) coinButton->onClick.Add([this] { Buy(0); });
}

// The area's limit is checked before paying, so a full area costs nothing. The button is used up
// only after BuyItem succeeds, which lets the player try again after a refusal.
void TutorialDecoyButton::Buy(int coin) {
  (void)coin;  // the tutorial sells for coins only
  if (buttonUsed) return;
  GameManager* gm = GameManager::Instance;
  if (gm && !gm->gameData.worldData.empty()) {
    const auto& areas = gm->gameData.worldData[0].AreaData;
    if (puxArea >= 0 && puxArea < static_cast<int>(areas.size()) &&
        static_cast<int>(areas[static_cast<size_t>(puxArea)].StoredPux.size()) >= gm->puxLimitPerArea) {
      PlaySFX("error");
      return;
    }
  }
  if (!EconomyManager::Instance ||
      !EconomyManager::Instance->BuyItem(coinType::Coin, priceInCoin ? priceInCoin->text() : ""))
    return;
  if (gm) gm->SpawnBoughtPux(0, puxToSpawn);
  if (TutorialManager::Instance) TutorialManager::Instance->NextStep();
  if (coinButton) coinButton->interactable = false;
  buttonUsed = true;
}

void TutorialDecoyButton_General::Awake() {
  if (!button) button = gameObject()->GetComponentInChildren<host::ui::Button>(/*includeInactive=*/true);
  if (button) button->onClick.Add([this] { Clicked(); });
}

void TutorialDecoyButton_General::Clicked() {
  if (buttonUsed) return;
  if (TutorialManager::Instance) TutorialManager::Instance->NextStep();
  buttonUsed = true;
  if (button) button->interactable = false;
}

void TutorialDecoyUpgrade::Awake() {
  if (!button) button = gameObject()->GetComponentInChildren<host::ui::Button>(/*includeInactive=*/true);
  if (button) button->onClick.Add([this] { Buy(); });
}

void TutorialDecoyUpgrade::Buy() {
  UpgradeManager* upgrades = UpgradeManager::Instance;
  if (buttonUsed || !upgrades) return;
  // A level bought in the panel meanwhile counts as bought here.
  if (upgrades->GetUpgradeProgress(upgradeType) == 0) {
    // Payment comes before the level is stored, so a refusal leaves the progress at 0 and the
    // button usable.
    if (!EconomyManager::Instance || !EconomyManager::Instance->BuyItem(coinType::Coin, priceInCoins)) return;
    upgrades->SaveUpgradeProgress(upgradeType, 1);
  }
  if (TutorialManager::Instance) TutorialManager::Instance->NextStep();
  buttonUsed = true;
  if (button) button->interactable = false;
}

void TutorialBoxDecoy::Interact() {
  host::Log::Info("Executed");
  // Runs before the crate breaks, so if the next step is another "breakBox", its crate is created
  // while this one has yet to be broken.
  if (TutorialManager::Instance) TutorialManager::Instance->NextStep();
  // The sender's list holds the original crate and not the decoy, so the original is the one to
  // pass on.
  Crate* listed = original ? original : this;
  BreakCrate(listed);
  // The crate goes back to its pool as an ordinary crate.
  if (original) original->SetEnabled(true);
  host::Destroy(this);
}
