#pragma once
// The daily wheel: once per calendar day the player spins eight prizes for free; keeping the prize
// costs a ticket, and so does spinning again instead. A player without tickets gets one on the day's
// first showing. All of it lives in four settings keys, so it survives restarts.
//
//   roulette->wheelPieces = pool;          // at least 12 pieces with unique icon names
//   // the object becomes active -> StartMethod fills the wheel and picks the display state
//   spinButton -> rewardWheel->Spin() -> OnSpinEnd(piece) -> ClaimPrize() or Retry()
//
// The prize is read from the icon's name: "25DIAMONDS" grants 25 diamonds ("COOKIES", "SKIPPERS"
// likewise). Only calendar dates of the wall clock are compared (see IsToday in the .cpp for what a
// clock set backwards or an unreadable date does).
#include <optional>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/routine.h"
#include "host/scene.h"
#include "host/ui/wheel_picker.h"

namespace host::ui {
class Image;
class Button;
class Text;
}  // namespace host::ui

class DailyRewardRoulette : public host::Component {
 public:
  using WheelPiece = host::ui::WheelPiece;

  static inline DailyRewardRoulette* instance = nullptr;
  static inline bool hasShownRouletteOnThisSession = false;

  host::ui::WheelPicker* rewardWheel = nullptr;
  host::ui::Image* prizeReveal = nullptr;  // its parent is the reveal group
  host::ui::Text* prizeLabel = nullptr;    // optional: the won piece's label beside its icon
  host::ui::Button* claimPrizeButton = nullptr;
  host::ui::Button* noThanksButton = nullptr;
  host::ui::Button* spinButton = nullptr;
  host::GameObject* panel = nullptr;
  host::GameObject* lockRoulette = nullptr;
  host::GameObject* definitiveLockedRoulette = nullptr;
  std::vector<WheelPiece> wheelPieces;  // the pool
  bool configured = false;

  // The stored winner: claimed flag and a pool piece (null: none).
  struct Winner {
    bool claimed = false;
    const WheelPiece* piece = nullptr;
  };
  Winner winnerPiece() const;
  void SetWinnerPiece(bool claimed, const WheelPiece* piece);
  bool hasShownForTheDay() const;
  void SetHasShownForTheDay(bool value);
  bool hasGivenTicketForTheDay() const;
  void SetHasGivenTicketForTheDay(bool value);
  bool hasOpenedForFirstTime() const;
  void SetHasOpenedForFirstTime(int value);

  host::Routine StartMethod();
  void OnSpinEnd(const WheelPiece& piece);
  void ClaimPrize();
  void Retry();
  void SpendTicketToRetry();
  void NotClaimedAndNotLockedState();
  void NotClaimedLockedState();
  void ClaimedAndLockedState();
  std::vector<WheelPiece> GetRandomPieces() const;

  // A pool the wheel can use: at least 12 pieces, unique non-empty icon names. Else the reason.
  static bool ValidatePool(const std::vector<WheelPiece>& pool, std::string& error);
  // The reward an icon name encodes: the currency word's type and the quantity text; false when the
  // name holds none of the three words.
  static bool ReadReward(const std::string& iconName, int& currency, std::string& quantity);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ChooseDisplayState();
  void GrantDailyTicket();
  host::RoutineHandle _startMethod;
  int64_t _configuredDay = 0;  // the calendar day the wheel was last set up for
  host::Vector3 _revealScale{1.0f};
  bool _revealScaleKnown = false;
  int _revealTween = -1;
};
