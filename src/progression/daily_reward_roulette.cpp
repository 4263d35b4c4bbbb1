#include "progression/daily_reward_roulette.h"

#include <algorithm>
#include <set>

#include "core/coin_type.h"
#include "core/economy_manager.h"
#include "core/extensions.h"
#include "core/game_manager.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "host/tween.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "ui/audio_manager_ui.h"
#include "ui/pop_up_manager.h"

namespace {

constexpr const char* kWinnerKey = "winnerPiece";
constexpr const char* kShownKey = "lastTimeRouletteShown";
constexpr const char* kTicketKey = "lastTimeTicketGiven";
constexpr const char* kFirstOpenKey = "firstOpenREWARD";
constexpr const char* kCurrencyWords[] = {"DIAMONDS", "COOKIES", "SKIPPERS"};
constexpr int kFixedPieces[] = {3, 7, 11};
constexpr int kDrawnPieces = 5;
constexpr float kRevealSeconds = 0.5f;

host::DateTime Now() {
  return host::Clock::Now();
}
std::string YesterdayText() {
  return Extensions::Yesterday(Now()).ToString();
}

// The stored day counts as today when it is today, and also when it lies ahead of today: a clock set
// backwards must not reopen a day already done (writes below never move a stored date back either,
// so the day stays done when the clock comes forward again). An unreadable date counts as today as
// well: we cannot tell whether today was done, and the next write repairs it.
bool IsToday(const std::optional<host::DateTime>& stored) {
  return !stored || stored->dayNumber() >= Now().dayNumber();
}

// Now, or the stored date-time when the clock has gone back behind it.
std::string StampNotBefore(const std::string& storedText) {
  host::DateTime now = Now();
  std::optional<host::DateTime> stored = host::DateTime::Parse(storedText);
  return (stored && *stored > now ? *stored : now).ToString();
}

bool ReadDayFlag(const char* key) {
  return IsToday(host::DateTime::Parse(host::Prefs::GetString(key, YesterdayText())));
}

void WriteDayFlag(const char* key, bool value) {
  if (value)
    host::Prefs::SetString(key, StampNotBefore(host::Prefs::GetString(key, "")));
  else
    host::Prefs::SetString(key, YesterdayText());
}

std::string RemoveAll(std::string text, const std::string& word) {
  for (size_t at; (at = text.find(word)) != std::string::npos;) text.erase(at, word.size());
  return text;
}

// A stored day flag that does not parse is logged and rewritten as today's, so it counts as done
// today (as IsToday reads it) and the next day is an ordinary new day.
void RepairDayFlag(const char* key) {
  if (!host::Prefs::HasKey(key)) return;
  const std::string text = host::Prefs::GetString(key, "");
  if (host::DateTime::Parse(text)) return;
  host::Log::Error(std::string("DailyRewardRoulette: unreadable ") + key + " \"" + text +
                   "\"; today counts as done");
  host::Prefs::SetString(key, Now().ToString());
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    fields.push_back(text.substr(start, comma - start));
  fields.push_back(text.substr(start));
  return fields;
}

void ShowObject(host::GameObject* go, bool show) {
  if (go) go->SetActive(show);
}
void ShowButton(host::ui::Button* button, bool show) {
  if (button) button->gameObject()->SetActive(show);
}

}  // namespace

void DailyRewardRoulette::Awake() {
  host::PublishInstance(instance, this);
}

void DailyRewardRoulette::OnDestroy() {
  host::RetractInstance(instance, this);
}

void DailyRewardRoulette::OnEnable() {
  if (host::Prefs::GetInt("Tutorial", 0) != 1) return;
  StopRoutine(_startMethod);
  _startMethod = StartRoutine(StartMethod());
}

// ---------------------------------------------------------------- stored state

DailyRewardRoulette::Winner DailyRewardRoulette::winnerPiece() const {
  const std::string text = host::Prefs::GetString(kWinnerKey, "false,none," + YesterdayText());
  std::vector<std::string> f = Split(text);
  if (f.size() < 3) {
    // Not a record we wrote: lock today's wheel rather than hand out a second spin; the
    // claimed-and-locked state rewrites it as a proper record of today.
    host::Log::Error("DailyRewardRoulette: unreadable winnerPiece \"" + text +
                     "\"; the wheel stays locked today");
    return {true, nullptr};
  }
  std::optional<host::DateTime> when = host::DateTime::Parse(f[2]);
  if (!IsToday(when) || f[1] == "none") return {false, nullptr};
  const DailyRewardRoulette* self = instance ? instance : this;
  const WheelPiece* piece = nullptr;
  for (const WheelPiece& p : self->wheelPieces)
    if (p.iconName == f[1]) {
      piece = &p;
      break;
    }
  return {f[0] == "true", piece};
}

void DailyRewardRoulette::SetWinnerPiece(bool claimed, const WheelPiece* piece) {
  std::vector<std::string> old = Split(host::Prefs::GetString(kWinnerKey, ""));
  const std::string stamp = StampNotBefore(old.size() >= 3 ? old[2] : std::string());
  host::Prefs::SetString(kWinnerKey, std::string(claimed ? "true" : "false") + "," +
                                         (piece ? piece->iconName : "none") + "," + stamp);
}

bool DailyRewardRoulette::hasShownForTheDay() const {
  return ReadDayFlag(kShownKey);
}
void DailyRewardRoulette::SetHasShownForTheDay(bool value) {
  WriteDayFlag(kShownKey, value);
}
bool DailyRewardRoulette::hasGivenTicketForTheDay() const {
  return ReadDayFlag(kTicketKey);
}
void DailyRewardRoulette::SetHasGivenTicketForTheDay(bool value) {
  WriteDayFlag(kTicketKey, value);
}

bool DailyRewardRoulette::hasOpenedForFirstTime() const {
  return host::Prefs::GetInt(kFirstOpenKey, 0) == 1 && host::Prefs::GetInt("Tutorial", 0) == 1;
}
void DailyRewardRoulette::SetHasOpenedForFirstTime(int value) {
  host::Prefs::SetInt(kFirstOpenKey, value);
}

// ---------------------------------------------------------------- pool and pieces

bool DailyRewardRoulette::ValidatePool(const std::vector<WheelPiece>& pool, std::string& error) {
  if (pool.size() < 12) {
    error = "the wheel pool has " + std::to_string(pool.size()) + " pieces; it needs at least 12";
    return false;
  }
  std::set<std::string> names;
  for (const WheelPiece& p : pool) {
    if (p.iconName.empty() || p.iconName.find(',') != std::string::npos) {
      error = "a wheel piece has an empty icon name or one with a comma";
      return false;
    }
    if (!names.insert(p.iconName).second) {
      error = "the icon name \"" + p.iconName + "\" is used by two wheel pieces";
      return false;
    }
  }
  return true;
}

bool DailyRewardRoulette::ReadReward(const std::string& iconName, int& currency, std::string& quantity) {
  quantity = iconName;
  for (const char* word : kCurrencyWords) quantity = RemoveAll(quantity, word);
  if (iconName.find("DIAMONDS") != std::string::npos)
    currency = static_cast<int>(coinType::Diamond);
  else if (iconName.find("COOKIES") != std::string::npos)
    currency = static_cast<int>(coinType::Cookie);
  else if (iconName.find("SKIPPERS") != std::string::npos)
    currency = static_cast<int>(coinType::Skipper);
  else
    return false;
  return true;
}

// Today's draws come from the calendar day, not from the game's generator: the wheel keeps its eight
// pieces through every restart of the day (a prize won and not yet claimed is still on it), and
// setting the wheel up does not shift the draws of the board (crates, positions) that follow.
namespace {
struct DayDraws {
  uint64_t state;
  int Range(int a, int b) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return b <= a ? a : a + static_cast<int>(z % static_cast<uint64_t>(b - a));
  }
};
}  // namespace

std::vector<DailyRewardRoulette::WheelPiece> DailyRewardRoulette::GetRandomPieces() const {
  std::vector<int> chosen(std::begin(kFixedPieces), std::end(kFixedPieces));
  const int poolSize = static_cast<int>(wheelPieces.size());
  DayDraws draws{static_cast<uint64_t>(Now().dayNumber())};
  while (static_cast<int>(chosen.size()) < 3 + kDrawnPieces) {
    int index = draws.Range(0, poolSize);
    if (std::find(chosen.begin(), chosen.end(), index) == chosen.end()) chosen.push_back(index);
  }
  std::vector<WheelPiece> pieces;
  for (int i : chosen) pieces.push_back(wheelPieces[static_cast<size_t>(i)]);
  return pieces;
}

// ---------------------------------------------------------------- set-up

host::Routine DailyRewardRoulette::StartMethod() {
  if (configured) co_return;
  std::string error;
  if (!ValidatePool(wheelPieces, error)) {
    host::Log::Error("DailyRewardRoulette: " + error + "; the daily wheel is off");
    ShowButton(spinButton, false);
    co_return;
  }
  co_await host::Wait::Until(
      [] { return GameManager::Instance && GameManager::Instance->hasFinishedLoading; });
  RepairDayFlag(kShownKey);
  RepairDayFlag(kTicketKey);
  if (rewardWheel) rewardWheel->pieces = GetRandomPieces();
  _configuredDay = Now().dayNumber();
  bool openPath = true;
  if (hasShownRouletteOnThisSession) {
    SetHasGivenTicketForTheDay(true);
    openPath = false;
  } else if (winnerPiece().piece && hasShownForTheDay()) {
    openPath = false;
  }
  if (openPath) {
    co_await host::Wait::NextFrame();
    hasShownRouletteOnThisSession = true;
    SetHasShownForTheDay(true);
    ShowObject(panel, hasOpenedForFirstTime());
    GrantDailyTicket();
  }
  ChooseDisplayState();
  SetHasOpenedForFirstTime(1);
  hasShownRouletteOnThisSession = true;
  configured = true;
  _startMethod = {};
}

void DailyRewardRoulette::GrantDailyTicket() {
  if (hasGivenTicketForTheDay()) return;
  if (EconomyManager::Instance && EconomyManager::Instance->GetCurrentTickets() <= 0) {
    Extensions::ExecuteInEndOfFrame(this, [this] {
      Extensions::ExecuteInEndOfFrame(this, [] {
        if (EconomyManager::Instance) EconomyManager::Instance->GiveMoneyQuantity(coinType::Ticket, "1");
      });
    });
  }
  SetHasGivenTicketForTheDay(true);
}

void DailyRewardRoulette::ChooseDisplayState() {
  Winner w = winnerPiece();
  if (w.claimed)
    ClaimedAndLockedState();
  else if (w.piece)
    NotClaimedLockedState();
  else
    NotClaimedAndNotLockedState();
}

// A day that changes while the game runs starts the new day's wheel at once: new pieces, the day's
// ticket for a player without one, and the ready state (the stored winner of yesterday reads as none).
// The window is not opened over the player's game.
void DailyRewardRoulette::Update() {
  if (!configured || Now().dayNumber() <= _configuredDay) return;
  if (rewardWheel && rewardWheel->isSpinning()) return;  // the spin ends first, then the new day
  _configuredDay = Now().dayNumber();
  if (rewardWheel) rewardWheel->pieces = GetRandomPieces();
  SetHasShownForTheDay(true);
  GrantDailyTicket();
  ChooseDisplayState();
}

// ---------------------------------------------------------------- states

void DailyRewardRoulette::NotClaimedAndNotLockedState() {
  SetWinnerPiece(false, nullptr);
  ShowButton(noThanksButton, true);
  if (prizeReveal) ShowObject(prizeReveal->gameObject()->transform()->parent()->gameObject(), false);
  ShowButton(claimPrizeButton, false);
  ShowObject(lockRoulette, false);
  ShowObject(definitiveLockedRoulette, false);
  ShowButton(spinButton, true);
  if (rewardWheel) {
    rewardWheel->transform()->localRotation = host::Euler({0.0f, 0.0f, 0.0f});
    rewardWheel->spinEndCallback = [this](const WheelPiece& piece) { OnSpinEnd(piece); };
  }
}

void DailyRewardRoulette::OnSpinEnd(const WheelPiece& piece) {
  // The wheel holds copies of the pool's pieces: the record names the pool's own.
  const WheelPiece* pooled = nullptr;
  for (const WheelPiece& p : wheelPieces)
    if (p.iconName == piece.iconName) pooled = &p;
  SetWinnerPiece(false, pooled);
  NotClaimedLockedState();
  if (prizeReveal) {
    host::GameObject* group = prizeReveal->gameObject()->transform()->parent()->gameObject();
    if (!_revealScaleKnown) {
      _revealScale = group->transform()->localScale;
      _revealScaleKnown = true;
    }
    host::Tween::Cancel(_revealTween);
    group->transform()->localScale = host::Vector3(0.0f);
    _revealTween = host::Tween::Scale(group, _revealScale, kRevealSeconds).SetEase(host::Ease::OutBack);
  }
  if (AudioManagerUI::Instance) AudioManagerUI::Instance->PlaySFX("confetti");
}

void DailyRewardRoulette::NotClaimedLockedState() {
  Winner w = winnerPiece();
  SetWinnerPiece(false, w.piece);
  if (prizeReveal) {
    prizeReveal->sprite = w.piece ? w.piece->icon : nullptr;
    if (prizeLabel) prizeLabel->SetText(w.piece ? w.piece->label : std::string());
    ShowObject(prizeReveal->gameObject()->transform()->parent()->gameObject(), true);
  }
  ShowButton(claimPrizeButton, true);
  ShowButton(noThanksButton, true);
  ShowObject(lockRoulette, true);
}

void DailyRewardRoulette::ClaimedAndLockedState() {
  Winner w = winnerPiece();
  SetWinnerPiece(true, w.piece);
  ShowObject(definitiveLockedRoulette, true);
  ShowObject(lockRoulette, false);
  if (prizeReveal) ShowObject(prizeReveal->gameObject()->transform()->parent()->gameObject(), false);
  ShowButton(claimPrizeButton, false);
  ShowButton(spinButton, false);
}

// ---------------------------------------------------------------- actions

void DailyRewardRoulette::ClaimPrize() {
  Winner w = winnerPiece();
  if (!w.piece || w.claimed) {
    // Nothing of today's to claim (the day changed under an open window): no ticket is taken.
    ChooseDisplayState();
    return;
  }
  if (!EconomyManager::Instance || !EconomyManager::Instance->BuyItem(coinType::Ticket, "1")) {
    PopUpManager::ShowNotEnoughMoneyPopUp(coinType::Ticket);
    return;
  }
  int currency = 0;
  std::string quantity;
  if (ReadReward(w.piece->iconName, currency, quantity))
    EconomyManager::Instance->GiveMoneyQuantity(static_cast<coinType>(currency), quantity);
  ClaimedAndLockedState();
  ShowObject(panel, false);
}

void DailyRewardRoulette::Retry() {
  if (!PopUpManager::Instance) return;
  PopUpManager::Instance->ShowPopUp(
      "REINTENTAR", "Quieres reintentar girar la ruleta por 1 ticket?", "REINTENTAR", "Move",
      [this] { SpendTicketToRetry(); }, [] {}, false, true);
}

// The question closes after a successful retry: left open, each further press would take another
// ticket for a wheel that is already reset.
void DailyRewardRoulette::SpendTicketToRetry() {
  if (!EconomyManager::Instance || !EconomyManager::Instance->BuyItem(coinType::Ticket, "1")) {
    PopUpManager::ShowNotEnoughMoneyPopUp(coinType::Ticket);
    return;
  }
  NotClaimedAndNotLockedState();
  if (PopUpManager::Instance) PopUpManager::Instance->ClosePopUp();
}
