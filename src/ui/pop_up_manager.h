#pragma once
// The one modal message box of the game: a title, a message, a main button (normal or ad look) and
// an optional close button. A new call replaces whatever the box showed; there is no queue. Also
// builds the standard "not enough" box, which for some currencies offers a rewarded video.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/coin_type.h"
#include "host/event.h"
#include "host/scene.h"

namespace host::ui {
class Text;
class Button;
}  // namespace host::ui

class PopUpManager : public host::Component {
 public:
  enum class PopUpType { Ad = 0, Rewarded = 1, Roulette = 2 };

  static inline PopUpManager* Instance = nullptr;

  host::ui::Text* title = nullptr;
  host::ui::Text* message = nullptr;
  // All of them show the main button's caption (one per button look).
  std::vector<host::ui::Text*> buttonText;
  // [0] the normal main button, [1] the main button in the ad look.
  std::array<host::ui::Button*, 2> button{};
  host::ui::Button* closeButton = nullptr;
  host::GameObject* popUp = nullptr;
  host::GameObject* cookieStore = nullptr;
  host::GameObject* normalButtonAppereance = nullptr;
  host::GameObject* adButtonAppereance = nullptr;

  // buttonAction is responsible for closing the box if it should close.
  void ShowPopUp(const std::string& title, const std::string& desc, const std::string& buttonText,
                 const std::string& sfxName, std::function<void()> buttonAction,
                 std::function<void()> closeButtonAction, bool okButtonIsAd, bool closeButtonActive);
  void ShowSimplePopUp(const std::string& title, const std::string& desc, const std::string& buttonText,
                       const std::string& sfxName);
  static void ShowNotEnoughMoneyPopUp(coinType rewardType);
  static void ShowNotInternetPopUp();

  void ClosePopUp();
  bool isOpen() const;

  // The word of a currency in the "not enough" box, and what one rewarded video grants of it.
  static std::string CurrencyWord(coinType type);
  static int RewardedAmount(coinType type);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  host::EventToken notEnoughToken_{};
};
