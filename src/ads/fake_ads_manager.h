#pragma once
// Plays a stored house ad full screen in place of a network ad: the trailer runs into a 1920×1080
// texture on the panel, a skip dial unlocks after 30 s (rewarded) or 14 s (interstitial) of real
// time, and the store buttons open the promoted game's link. Skipping is the only way out; the
// reward of a rewarded house ad comes with the skip press.
#include <functional>
#include <memory>

#include "ads/request_my_ads.h"
#include "host/scene.h"
#include "host/video.h"

namespace host::ui {
class Button;
class Image;
class Text;
}  // namespace host::ui

class SkipButton : public host::Component {
 public:
  host::ui::Image* bg = nullptr;
  host::ui::Image* clock = nullptr;  // fill 1 → 0 while the time runs
  host::ui::Button* skipButton = nullptr;

  void SetSkipButton(float time, std::function<void()> callback);

 private:
  host::Routine SkipButtonTimer(float time);
  host::RoutineHandle timer_;
};

class FakeAdsManager : public host::Component {
 public:
  static constexpr int kTargetWidth = 1920;
  static constexpr int kTargetHeight = 1080;

  RequestMyAds* adsDownloader = nullptr;
  std::unique_ptr<host::VideoPlayer> videoPlayer;  // made on first use when not set
  host::ui::Image* videoImage = nullptr;
  host::ui::Image* icon = nullptr;
  host::ui::Image* fsIcon = nullptr;
  host::ui::Text* title = nullptr;
  host::ui::Text* fsTitle = nullptr;
  host::ui::Text* buttonText = nullptr;
  host::ui::Text* fsButtonText = nullptr;
  host::ui::Button* downloadButton = nullptr;
  host::ui::Button* fsDownloadButton = nullptr;
  host::ui::Button* fullButton = nullptr;
  SkipButton* skipButton = nullptr;
  // The object shown while an ad plays (the panel); this component's own object when not set.
  host::GameObject* panel = nullptr;
  std::function<void()> endCallback;
  std::function<void()> rewardCallback;

  bool AreFakeAdsAvailable() const;
  void PlayRewardedAd(std::function<void()> end, std::function<void()> reward);
  void PlayInterstitialAd(std::function<void()> end);
  void PlayAd(bool rewarded);
  void OnSkip(bool rewarded);

  const host::Texture* renderTarget() const { return renderTarget_.get(); }
  const AdInformation& currentAd() const { return current_; }

 protected:
  void Update() override;

 private:
  host::Routine WaitForVideoToBeReady(bool rewarded);
  host::Routine WaitForVideoToFinish();
  host::GameObject* Panel() { return panel ? panel : gameObject(); }
  std::unique_ptr<host::Texture> renderTarget_;
  AdInformation current_;
};
