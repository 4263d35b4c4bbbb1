/*
 * Lets the player drag a cookie over the ground to feed a Pux, and sells cookies for diamonds.
 * Both holders take the same path: the start of a drag shows the cookie and saves its position,
 * each drag step moves it through FollowPointer, and the release tries FeedFirstPux where the
 * cookie lies, then puts it back and hides it. The button version reads its count from GameManager
 * and writes back one less after a feeding. Camera events keep _isMoving, which holds back the
 * button's drag while the view changes. BuyCookie takes price and quantity from its row's own
 * texts.
 */
#include "economy/nashe_cookie_holder_ui.h"

#include <cctype>
#include <charconv>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/random_position_returner.h"
#include "core/world_camera_position.h"
#include "creatures/pux.h"
#include "economy/coins_generator.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/log.h"
#include "host/sprite_renderer.h"
#include "host/strings.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "ui/pop_up_manager.h"

namespace {

// The area and world on screen.
int AreaOnScreen() {
  // Without a camera object the area counts as 0, which is not the blocked one.
  return WorldCameraPosition::instance ? WorldCameraPosition::instance->areaBeingWatched : 0;
}
int WorldOnScreen() {
  return WorldCameraPosition::instance ? WorldCameraPosition::instance->worldBeingWatched : 0;
}

// Moves the cookie to the ground under the pointer, raised by `lift`; false when the ray misses.
bool FollowPointer(host::Camera* camera, host::GameObject& cookie, int groundMask, float lift,
                   std::array<host::RaycastHit, 1>& hits) {
  if (!camera) camera = host::Camera::main;
  if (!camera) return false;
  const host::Ray ray = camera->ScreenPointToRay(host::Input::mousePosition());
  if (host::Physics::Raycast(ray, hits.data(), 1, host::Physics::Infinity, groundMask) < 1) return false;
  const host::Vector3 at = cookie.transform()->position();
  // A negative lift means the cookie keeps its present height; otherwise it floats over the hit,
  // so ground at 2 with a lift of 0.75 puts it at 2.75.
  const float y = lift >= 0.0f ? hits[0].point.y + lift : at.y;
  cookie.transform()->SetPosition({hits[0].point.x, y, hits[0].point.z});
  return true;
}

}  // namespace

Pux* FeedFirstPux(host::Vector3 at, float radius, int mask, std::array<host::Collider*, 10>& buffer) {
  // The buffer bounds the search: at most ten colliders are looked at, however many lie within the
  // radius.
  const int n =
      host::Physics::OverlapSphere(at, radius, buffer.data(), static_cast<int>(buffer.size()), mask);
  for (int i = 0; i < n; ++i) {
    host::Collider* c = buffer[static_cast<size_t>(i)];
    Pux* pux = c ? c->gameObject()->GetComponent<Pux>() : nullptr;
    // The mask has to leave out ground and scenery, since one such collider listed early hides the
    // Puxes after it.
    if (!pux) return nullptr;
    if (pux->coinsGenerator && pux->coinsGenerator->TryApplyNasheCookie()) return pux;
  }
  return nullptr;
}

// ---------------------------------------------------------------- the button

void NasheCookieHolder_UI::Start() {
  _currentFeedRadius = feedRadius;
  _camera = host::Camera::main;
}

void NasheCookieHolder_UI::OnEnable() {
  _cookiesToken = GameManager::CookiesChangedEvent.Add([this](int c) { UpdateText(c); });
  _startedToken =
      WorldCameraPosition::OnWorldStartedMoving.Add([this](int w, int a) { OnWorldStartedMoving(w, a); });
  _endedToken =
      WorldCameraPosition::OnWorldEndedMoving.Add([this](int w, int a) { OnWorldEndedMoving(w, a); });
}

void NasheCookieHolder_UI::OnDisable() {
  GameManager::CookiesChangedEvent.Remove(_cookiesToken);
  WorldCameraPosition::OnWorldStartedMoving.Remove(_startedToken);
  WorldCameraPosition::OnWorldEndedMoving.Remove(_endedToken);
}

int NasheCookieHolder_UI::Cookies() const {
  return GameManager::Instance ? GameManager::Instance->Cookies() : 0;
}

void NasheCookieHolder_UI::Tint(host::Color color) {
  if (mainImage) mainImage->color = color;
}

void NasheCookieHolder_UI::OnCookieClick() {
  if (cookieStore) cookieStore->SetActive(true);
}

void NasheCookieHolder_UI::UpdateText(int /*cookie*/) {
  // The event's argument is ignored; the count is read again from GameManager, so the label shows
  // 0 when there is none.
  if (numberOfCookiesText) numberOfCookiesText->SetText(std::to_string(Cookies()));
}

void NasheCookieHolder_UI::OnBeginDrag() {
  // Tested before the count, so the blocked area never brings up the pop-up about missing cookies.
  if (AreaOnScreen() == kBlockedArea) return;
  if (Cookies() <= 0) {
    PopUpManager::ShowNotEnoughMoneyPopUp(coinType::Cookie);
    return;
  }
  if (_isMoving || !dragCookie) return;
  dragCookie->SetActive(true);
  // Saved before the first move, because OnEndDrag returns the cookie to this spot.
  _initialCookiePos = dragCookie->transform()->position();
  Tint(disableColor);
}

void NasheCookieHolder_UI::OnDrag() {
  if (Cookies() <= 0 || _isMoving || !dragCookie) return;
  FollowPointer(_camera, *dragCookie, groundMask, -1.0f, _hits);  // keeps its own height
}

void NasheCookieHolder_UI::OnEndDrag() {
  if (Cookies() <= 0) return;
  // Feeding has to come before the cookie is put back: FeedPux searches around its current
  // position.
  if (!_isMoving) FeedPux();
  Tint(AreaOnScreen() == kBlockedArea ? disableColor : host::Color::White());
  if (!dragCookie) return;
  dragCookie->transform()->SetPosition(_initialCookiePos);
  dragCookie->SetActive(false);
}

void NasheCookieHolder_UI::FeedPux() {
  if (AreaOnScreen() == kBlockedArea || !dragCookie) return;
  const host::Vector3 at = dragCookie->transform()->position();
  const RandomPositionReturner* areas = RandomPositionReturner::instance;
  // A drop outside the watched area feeds nobody and costs nothing. _areaWatched is the area
  // stored when the last camera move ended.
  if (!areas || !areas->IsInside(at, WorldOnScreen(), _areaWatched, false)) return;
  _cachedPux = FeedFirstPux(at, _currentFeedRadius, feedMask, _feedColliders);
  // The cookie is paid for only once a Pux has taken it; a drop near no willing Pux leaves the
  // count alone.
  if (_cachedPux && GameManager::Instance)
    GameManager::Instance->SetGameCurrency(coinType::Cookie, Cookies() - 1);
  _cachedPux = nullptr;
}

void NasheCookieHolder_UI::OnWorldStartedMoving(int /*newWorld*/, int newArea) {
  Tint(newArea > kBlockedArea ? disableColor : host::Color::White());
  _isMoving = true;
}

void NasheCookieHolder_UI::OnWorldEndedMoving(int /*newWorld*/, int newArea) {
  // One variable serves all three lookups, and each result is used only if its own lookup
  // succeeds. An area without an entry keeps the previous radius, scale or height.
  float value = 0.0f;
  if (cookieRadiusValue && cookieRadiusValue->TryGetValue(newArea, value)) _currentFeedRadius = value;
  if (dragCookie) {
    host::Transform* t = dragCookie->transform();
    if (areaScaleValue && areaScaleValue->TryGetValue(newArea, value)) t->localScale = host::Vector3(value);
    if (areaCookieYPosValue && areaCookieYPosValue->TryGetValue(newArea, value)) t->localPosition.y = value;
  }
  _areaWatched = newArea;
  _isMoving = false;
}

// ---------------------------------------------------------------- the world-space holder

void NasheCookieHolder::Start() {
  _currentFeedRadius = feedRadius;
  _camera = host::Camera::main;
}

void NasheCookieHolder::OnEnable() {
  _startedToken =
      WorldCameraPosition::OnWorldStartedMoving.Add([this](int w, int a) { OnWorldStartedMoving(w, a); });
  _endedToken =
      WorldCameraPosition::OnWorldEndedMoving.Add([this](int w, int a) { OnWorldEndedMoving(w, a); });
}

void NasheCookieHolder::OnDisable() {
  WorldCameraPosition::OnWorldStartedMoving.Remove(_startedToken);
  WorldCameraPosition::OnWorldEndedMoving.Remove(_endedToken);
}

void NasheCookieHolder::UpdateText() {
  if (numberOfCookiesText) numberOfCookiesText->SetText(std::to_string(_currentCookies));
}

void NasheCookieHolder::ApplyAreaScale() {
  float scale = 0.0f;
  if (!areaScaleValue || !areaScaleValue->TryGetValue(AreaOnScreen(), scale)) return;
  if (dragCookie) dragCookie->transform()->localScale = host::Vector3(scale);
  // Always worked out from feedRadius, not from the current radius, so the second call on release
  // does not scale twice: 1 with a scale of 1.5 stays 1.5. An area without a scale keeps the last
  // radius.
  _currentFeedRadius = feedRadius * scale;
}

void NasheCookieHolder::OnBeginDrag() {
  if (!dragCookie) return;
  dragCookie->SetActive(true);
  _initialCookiePos = dragCookie->transform()->position();
  if (mainSprite) mainSprite->color = disableColor;
  ApplyAreaScale();
}

void NasheCookieHolder::OnDrag() {
  if (dragCookie) FollowPointer(_camera, *dragCookie, groundMask, kLift, _hits);
}

void NasheCookieHolder::OnEndDrag() {
  FeedPux();
  if (mainSprite) mainSprite->color = host::Color::White();
  if (!dragCookie) return;
  dragCookie->transform()->SetPosition(_initialCookiePos);
  dragCookie->SetActive(false);
}

void NasheCookieHolder::FeedPux() {
  if (!dragCookie) return;
  // Repeated here so that the radius fits the area on screen at the release, not the one where the
  // drag began.
  ApplyAreaScale();
  const RandomPositionReturner* areas = RandomPositionReturner::instance;
  if (!areas || !areas->IsInside(dragCookie->transform()->position(), WorldOnScreen(), AreaOnScreen(), false))
    return;
  // Free: this holder's count is never spent.
  _cachedPux =
      FeedFirstPux(dragCookie->transform()->position(), _currentFeedRadius, feedMask, _feedColliders);
  _cachedPux = nullptr;
}

void NasheCookieHolder::OnWorldStartedMoving(int, int) {
  _isMoving = true;
}

void NasheCookieHolder::OnWorldEndedMoving(int, int) {
  _isMoving = false;
}

// ---------------------------------------------------------------- the shop row

int BuyCookie::ReadWholeNumber(const std::string& text) {
  // Trims by moving two indexes inward, so " 12 " is read from 1 to 3 and gives 12. Text that is
  // empty or all spaces gives -1.
  size_t from = 0;
  size_t to = text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
  if (from == to) return -1;
  int value = 0;
  // Parsing must use up the whole trimmed text: "12a" stops early and is refused, and a number too
  // large for int fails through the error code.
  const auto [end, ec] = std::from_chars(text.data() + from, text.data() + to, value);
  // Digits only: a sign would turn a price into a grant.
  if (ec != std::errc{} || end != text.data() + to || !std::isdigit(static_cast<unsigned char>(text[from])))
    return -1;
  return value;
}

int BuyCookie::ReadPrice(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::string_view kWord = " diamantes";
  // Each pass shortens the text, so the loop ends. "50 DIAMANTES" becomes "50 diamantes", then
  // "50"; the leading space belongs to the word, so "50diamantes" is refused.
  for (size_t at = lower.find(kWord); at != std::string::npos; at = lower.find(kWord))
    lower.erase(at, kWord.size());
  return ReadWholeNumber(lower);
}

int BuyCookie::GetQuantity() const {
  return quantityText ? ReadWholeNumber(quantityText->text()) : -1;
}

int BuyCookie::GetPrice() const {
  return priceText ? ReadPrice(priceText->text()) : -1;
}

void BuyCookie::Buy() {
  host::Log::Info("Comprando galletas...");
  const int price = GetPrice();
  const int quantity = GetQuantity();
  host::Log::Info(host::Format("Precio: {0}", {std::to_string(price)}));
  host::Log::Info(host::Format("Cantidad: {0}", {std::to_string(quantity)}));
  // Zero passes this test; only the -1 of an unreadable or missing text, which must not reach the
  // economy as an amount, stops here.
  if (price < 0 || quantity < 0) {
    host::Log::Error("BuyCookie: the row's price or quantity is not a whole number");
    return;
  }
  EconomyManager* economy = EconomyManager::Instance;
  // The diamonds go first: a refused payment returns before any cookie is given.
  if (!economy || !economy->BuyItem(coinType::Diamond, std::to_string(price))) return;
  economy->GiveMoneyQuantity(coinType::Cookie, std::to_string(quantity));
  if (PopUpManager::Instance)
    PopUpManager::Instance->ShowSimplePopUp(
        "FELICIDADES!", host::Format("Compraste {0} GALLETAS NASHE!", {std::to_string(quantity)}), "OK!",
        "newevolutionshow");
}
