/*
 * Runs the loading bar and the ad-wait counter, two components that do not call each other. The
 * bar goes from Start through OpenLoadingScreen and FastLoad to CloseLoadingScreen. Its static
 * flags outlive the component, so one created later knows that the first opening is over. The
 * counter restarts whenever its object is enabled.
 */
#include "ads/loading_screens.h"

#include <algorithm>

#include "ads/ads_management.h"
#include "host/routine.h"
#include "host/settings_store.h"
#include "host/time.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "ui/audio_manager_ui.h"

namespace {
void MuteAll(bool mute) {
  if (AudioManagerUI::Instance) AudioManagerUI::Instance->MuteAll(mute);
}
}  // namespace

void FakeLoadingScreen::Awake() {
  instance = this;
}

void FakeLoadingScreen::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void FakeLoadingScreen::Start() {
  SetBar(0.0f);
  if (skipAtStart && isFirstOpen) {
    isFirstOpen = false;
    hasPassedLoadingScreen = true;
    if (loadingScreen) loadingScreen->SetActive(false);
    return;
  }
  // On later starts in the same run the screen closes at once, which also unmutes the sound, and
  // the opening is not counted.
  if (!isFirstOpen) {
    CloseLoadingScreen();
    return;
  }
  isFirstOpen = false;
  AddOpenCount();
  OpenLoadingScreen();
}

void FakeLoadingScreen::OpenLoadingScreen() {
  if (loadingScreen) loadingScreen->SetActive(true);
  MuteAll(true);
  StartRoutine(FastLoad(seconds));
}

host::Routine FakeLoadingScreen::FastLoad(float secs) {
  co_await host::Wait::NextFrame();
  float start = Bar();
  float t = 0.0f;
  while (true) {
    t += secs > 0.0f ? host::Time::deltaTime / secs : 1.0f;
    // Fills the remaining distance from the starting value: from 0.4, halfway through gives 0.7.
    // The full bar stays for one frame, as the exit test follows the wait.
    SetBar(start + std::min(std::max(t, 0.0f), 1.0f) * (1.0f - start));
    co_await host::Wait::NextFrame();
    if (t >= 1.0f) break;
  }
  CloseLoadingScreen();
}

void FakeLoadingScreen::CloseLoadingScreen() {
  hasPassedLoadingScreen = true;
  MuteAll(false);
  if (loadingScreen) loadingScreen->SetActive(false);
}

void FakeLoadingScreen::AddOpenCount() {
  host::Prefs::SetInt("OpenCount",
                      host::Prefs::HasKey("OpenCount") ? host::Prefs::GetInt("OpenCount") + 1 : 1);
}

int FakeLoadingScreen::GetOpenCount() const {
  return host::Prefs::GetInt("OpenCount", 0);
}

void FakeLoadingScreen::SetBar(float v) {
  if (slider)
    slider->SetValueWithoutNotify(v);
  else
    bar_ = v;
}

float FakeLoadingScreen::Bar() const {
  return slider ? slider->value() : bar_;
}

void LoadingAdBanner::OnEnable() {
  StopAllRoutines();
  StartRoutine(Timer());
}

host::Routine LoadingAdBanner::Timer() {
  seconds_ = 0;
  while (true) {
    if (loadingText) loadingText->SetText(loadingTextString + std::to_string(seconds_));
    if (cancelButton) cancelButton->SetActive(seconds_ > 9);
    // Real time is needed because the game's time scale is 0 while an ad is awaited.
    co_await host::Wait::RealSeconds(1.0f);
    ++seconds_;
  }
}

void LoadingAdBanner::CancelAd() {
  StopAllRoutines();
  // Without this, a pending wait could still show its ad after the cancel. The request's callbacks
  // are not run, so the time scale is restored here.
  if (AdsManagement::instance) AdsManagement::instance->StopAllRoutines();
  host::Time::timeScale = 1.0f;
  gameObject()->SetActive(false);
}
