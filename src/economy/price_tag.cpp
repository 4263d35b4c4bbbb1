/*
 * Compares a price string with the player's balance about four times a second and recolours the
 * listed graphics to match. Start records their colours as built, and Refresh computes from those
 * records rather than from what is on screen, so repeated dimming does not add up. The list of
 * graphics must therefore be filled before Start. Update counts unscaled time, so a time scale of
 * zero does not stop the checks.
 */
#include "economy/price_tag.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/number_text.h"
#include "economy/coins_generator.h"
#include "host/time.h"
#include "host/ui/graphic.h"
#include "host/ui/selectable.h"
#include "host/ui/text.h"

namespace {

// A price out of reach is drawn at this share of its colour, and rechecked this often.
constexpr float kDim = 0.5f;
constexpr float kRefreshSeconds = 0.25f;
// Beyond this the wait says nothing useful.
constexpr double kLongestWait = 99.0 * 3600.0;

}  // namespace

std::string PriceTag::WaitText(double missing, double perSecond) {
  if (missing <= 0.0 || perSecond <= 0.0) return "";
  const double seconds = missing / perSecond;
  // The negated comparison also turns away a NaN, and keeps the casts to int below within range.
  if (!(seconds <= kLongestWait)) return "";
  // Each unit rounds up, so the wait is not understated: 61 s reads "en 2 min".
  if (seconds < 60.0) return "en " + std::to_string(static_cast<int>(std::ceil(seconds))) + " s";
  if (seconds < 3600.0) return "en " + std::to_string(static_cast<int>(std::ceil(seconds / 60.0))) + " min";
  return "en " + std::to_string(static_cast<int>(std::ceil(seconds / 3600.0))) + " h";
}

void PriceTag::Start() {
  colours_.clear();
  for (host::ui::Graphic* g : dimmed) colours_.push_back(g ? g->color : host::Color::White());
  Refresh();
}

void PriceTag::Update() {
  nextRefresh_ -= host::Time::unscaledDeltaTime;
  if (nextRefresh_ > 0.0f) return;
  Refresh();
}

void PriceTag::Refresh() {
  nextRefresh_ = kRefreshSeconds;
  const GameManager* game = GameManager::Instance;
  uint64_t cost = 0;
  // If one of these conditions fails, priced stays false and the tag counts as affordable: full
  // colour and no wait.
  const bool priced = price && game && (!button || button->interactable) && ParseUInt64(*price, cost);
  uint64_t balance = 0;
  if (game)
    balance =
        currency == coinType::Coin ? game->Coins() : static_cast<uint64_t>(std::max(0, game->Diamonds()));
  affordable_ = !priced || balance >= cost;
  for (size_t i = 0; i < dimmed.size() && i < colours_.size(); ++i) {
    if (!dimmed[i]) continue;
    const host::Color c = colours_[i];
    dimmed[i]->color = affordable_ ? c : host::Color{c.r * kDim, c.g * kDim, c.b * kDim, c.a};
  }
  if (waitText) {
    // Not affordable means balance < cost, so the unsigned cost - balance below cannot wrap.
    const bool counts = !affordable_ && currency == coinType::Coin;
    waitText->SetText(
        counts ? WaitText(static_cast<double>(cost - balance), CoinsGenerator::BoardCoinsPerSecond())
               : std::string());
  }
}
