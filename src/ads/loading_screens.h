#pragma once
// The two screens that cover the game while something is prepared: the start-up loading screen
// (a bar that fills over 3 seconds with the sound muted; the game manager loads the board only
// after it has closed) and the ad-wait overlay (counts the waiting seconds; from the 10th second a
// cancel control abandons the wait).
#include <string>

#include "host/scene.h"

namespace host::ui {
class Slider;
class Text;
}  // namespace host::ui

class FakeLoadingScreen : public host::Component {
 public:
  static inline FakeLoadingScreen* instance = nullptr;
  static inline bool isFirstOpen = true;
  static inline bool hasPassedLoadingScreen = false;
  // Automation runs start from a loaded board: the screen then counts as passed at once (it is
  // never shown, the sound is never muted and "OpenCount" is not counted).
  static inline bool skipAtStart = false;
  // Back to a fresh program start (tests).
  static void ResetRun() {
    isFirstOpen = true;
    hasPassedLoadingScreen = false;
  }

  host::GameObject* loadingScreen = nullptr;
  host::ui::Slider* slider = nullptr;
  float seconds = 3.0f;

  void OpenLoadingScreen();
  host::Routine FastLoad(float secs);
  void CloseLoadingScreen();
  void AddOpenCount();
  int GetOpenCount() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetBar(float v);
  float Bar() const;
  float bar_ = 0.0f;  // without a slider (tests)
};

class LoadingAdBanner : public host::Component {
 public:
  host::ui::Text* loadingText = nullptr;
  host::GameObject* cancelButton = nullptr;
  std::string loadingTextString = "LOADING AD...\n";

  host::Routine Timer();
  void CancelAd();
  // Whole seconds counted since the overlay was shown.
  int seconds() const { return seconds_; }

 protected:
  void OnEnable() override;

 private:
  int seconds_ = 0;
};
