#pragma once
// The cookie button at the screen edge: it shows the cookie count; a tap opens the cookie shop; a drag
// carries a cookie over the board, and on release the first Pux near it that is not already under a
// cookie's effect takes it (one cookie spent, only then). Not usable while the camera moves between
// areas, nor in area 2. BuyCookie is one row of the cookie shop: cookies for diamonds.
// NasheCookieHolder is the older form of the button, placed in the world and dragged by the hand; it
// shows its own count, which never goes down, and feeds for free.
#include <array>
#include <string>

#include "creatures/interactable.h"
#include "economy/upgrade_value_holder.h"
#include "host/event.h"
#include "host/math.h"
#include "host/physics.h"
#include "host/scene.h"

namespace host {
class Camera;
}
namespace host::ui {
class Image;
class Text;
}  // namespace host::ui
namespace host {
class SpriteRenderer;
}
class Pux;

// The first Pux among the colliders near `at` that takes a cookie: null when none does. The search
// stops at the first collider without a Pux, and skips Puxes already under the effect.
Pux* FeedFirstPux(host::Vector3 at, float radius, int mask, std::array<host::Collider*, 10>& buffer);

class NasheCookieHolder_UI : public host::Component, public IDraggable_UI {
 public:
  static constexpr int kFeedSlots = 10;
  static inline std::array<host::Collider*, kFeedSlots> _feedColliders{};
  static inline std::array<host::RaycastHit, 1> _hits{};
  // The area where the button cannot be used.
  static constexpr int kBlockedArea = 2;

  host::GameObject* cookieStore = nullptr;
  host::ui::Text* numberOfCookiesText = nullptr;
  const FloatUpgradeValueHolder* areaScaleValue = nullptr;       // by area
  const FloatUpgradeValueHolder* cookieRadiusValue = nullptr;    // by area
  const FloatUpgradeValueHolder* areaCookieYPosValue = nullptr;  // by area
  host::GameObject* dragCookie = nullptr;
  host::ui::Image* mainImage = nullptr;
  host::Color disableColor{0.5f, 0.5f, 0.5f, 1.0f};
  int groundMask = host::Physics::AllLayers;
  float feedRadius = 1.0f;
  int feedMask = host::Physics::AllLayers;
  bool _isMoving = false;
  host::Transform* _cookieTransform = nullptr;
  Pux* _cachedPux = nullptr;
  host::Vector3 _initialCookiePos{0.0f};
  int _currentCookies = 99;  // not used: the count comes from the game manager
  float _currentFeedRadius = 1.0f;
  host::Camera* _camera = nullptr;
  int _areaWatched = 0;

  void OnCookieClick();
  void OnBeginDrag() override;
  void OnDrag() override;
  void OnEndDrag() override;
  void FeedPux();
  void UpdateText(int cookie);
  void OnWorldStartedMoving(int newWorld, int newArea);
  void OnWorldEndedMoving(int newWorld, int newArea);

  bool MasterHandDrag() const override { return false; }
  bool CanInteract() const override { return !_isMoving; }
  host::Transform* holdingTransform() override { return transform(); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int Cookies() const;
  void Tint(host::Color color);

  host::EventToken _cookiesToken = 0;
  host::EventToken _startedToken = 0;
  host::EventToken _endedToken = 0;
};

class NasheCookieHolder : public host::Component, public IDraggable {
 public:
  static inline std::array<host::Collider*, 10> _feedColliders{};
  static inline std::array<host::RaycastHit, 1> _hits{};
  static constexpr float kLift = 0.75f;  // the dragged cookie's height over the ground hit
  host::ui::Text* numberOfCookiesText = nullptr;
  const FloatUpgradeValueHolder* areaScaleValue = nullptr;  // by area
  host::GameObject* dragCookie = nullptr;
  host::SpriteRenderer* mainSprite = nullptr;
  host::Color disableColor{0.5f, 0.5f, 0.5f, 1.0f};
  int groundMask = host::Physics::AllLayers;
  float feedRadius = 1.0f;
  int feedMask = host::Physics::AllLayers;
  bool _isMoving = false;
  Pux* _cachedPux = nullptr;
  host::Vector3 _initialCookiePos{0.0f};
  int _currentCookies = 99;
  float _currentFeedRadius = 1.0f;
  host::Camera* _camera = nullptr;

  int CurrentCookies() const { return _currentCookies; }
  void UpdateText();
  void OnBeginDrag() override;
  void OnDrag() override;
  void OnEndDrag() override;
  void FeedPux();
  void OnWorldStartedMoving(int newWorld, int newArea);
  void OnWorldEndedMoving(int newWorld, int newArea);

  bool MasterHandDrag() const override { return false; }
  bool CanInteract() const override { return !_isMoving; }
  host::Transform* holdingTransform() override { return transform(); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyAreaScale();

  host::EventToken _startedToken = 0;
  host::EventToken _endedToken = 0;
};

class BuyCookie : public host::Component {
 public:
  host::ui::Text* quantityText = nullptr;  // a whole number
  host::ui::Text* priceText = nullptr;     // a whole number, optionally followed by " diamantes"

  // -1 when the text is not a whole number (the row cannot sell then).
  int GetQuantity() const;
  int GetPrice() const;
  void Buy();

  // The number a row's text holds: trimmed decimal digits, else -1.
  static int ReadWholeNumber(const std::string& text);
  // The price text in lower case with " diamantes" removed, read as a whole number.
  static int ReadPrice(const std::string& text);
};
