#pragma once
// The flying amount over a Pux that just paid: a pooled object that rises and grows, then goes back.
#include <string>

#include "host/math.h"
#include "host/scene.h"
#include "host/tween.h"

namespace host::ui {
class Text;
}
class GenericObject;

class TweenCoin : public host::Component {
 public:
  host::GameObject* coinObject = nullptr;
  GenericObject* genericObject = nullptr;
  float tweenDuration = 0.8f;
  host::Transform* startPoint = nullptr;
  host::Transform* endPoint = nullptr;
  host::Ease tweenScaleType = host::Ease::OutBack;
  host::ui::Text* coinsText = nullptr;
  int leanId = -1;
  int leanId2 = -1;
  int leanId3 = -1;

  void StartVisualCoin(int coins, host::Vector3 coinInPosition);
  // 899 → "899", 900 → "0.90K", 1000 → "1K", 2500000 → "2.50M".
  static std::string CreateSimplifiedText(double number);
  void Release();

  // What the text shows (kept also when the prefab has no text element).
  const std::string& shownText() const { return _shownText; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // Starts the three tweens; Update gives the object back once they have run their time. (A
  // countdown rather than a routine: a payout then allocates nothing.)
  void AnimCoinProcess();
  void CancelTweens();
  std::string _shownText;
  float _secondsLeft = -1.0f;
};
