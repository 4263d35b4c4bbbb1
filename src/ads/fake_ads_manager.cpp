/*
 * Plays one house ad from draw to skip press. PlayAd draws a stored ad, fills the panel and starts
 * a chain of routines: wait until the video is prepared, play it and start the skip countdown,
 * then swap the store buttons when it has finished. Update moves the video forward, and OnSkip
 * hands control back through the stored callbacks. Those callbacks must be set before PlayAd,
 * which can already run endCallback when no ad is playable.
 */
#include "ads/fake_ads_manager.h"

#include <vector>

#include "host/device.h"
#include "host/log.h"
#include "host/routine.h"
#include "host/time.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "ui/audio_manager_ui.h"

namespace {

void Show(host::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

void SetText(host::ui::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

void MuteAll(bool mute) {
  if (AudioManagerUI::Instance) AudioManagerUI::Instance->MuteAll(mute);
}

}  // namespace

void SkipButton::SetSkipButton(float time, std::function<void()> callback) {
  gameObject()->SetActive(true);
  // A countdown left from the previous ad would reveal the button too early. The old click
  // listener is cleared below for a similar reason: one press would also run the previous ad's
  // callback.
  StopRoutine(timer_);
  if (bg) bg->color = host::Color{0.0f, 0.0f, 0.0f, 1.0f};
  if (skipButton) {
    skipButton->gameObject()->SetActive(false);
    skipButton->onClick.Clear();
    skipButton->onClick.Add([this, callback = std::move(callback)] {
      if (callback) callback();
      gameObject()->SetActive(false);
    });
  }
  timer_ = StartRoutine(SkipButtonTimer(time));
}

host::Routine SkipButton::SkipButtonTimer(float time) {
  float left = time;
  while (left >= 0.0f) {
    left -= host::Time::unscaledDeltaTime;
    // With time 30 and 15 seconds left the dial shows 0.5. The last step can take left below zero,
    // so the fill is held at 0, and a zero time is never divided by.
    if (clock) clock->fillAmount = time > 0.0f ? (left > 0.0f ? left / time : 0.0f) : 0.0f;
    if (left < 0.0f) break;
    co_await host::Wait::NextFrame();
  }
  if (bg) bg->color = host::Color{0.5f, 0.5f, 0.5f, 1.0f};
  if (skipButton) skipButton->gameObject()->SetActive(true);
}

// Trailers and icons are listed separately, and both lists must have entries. PlayAd still copes
// with an empty draw, since a video counted here may fail to prepare.
bool FakeAdsManager::AreFakeAdsAvailable() const {
  return adsDownloader && adsDownloader->iconDownloader && !adsDownloader->adInfo.empty() &&
         !adsDownloader->iconDownloader->adInfo.empty() && adsDownloader->PlayableCount() > 0;
}

void FakeAdsManager::PlayRewardedAd(std::function<void()> end, std::function<void()> reward) {
  endCallback = std::move(end);
  rewardCallback = std::move(reward);
  PlayAd(true);
}

void FakeAdsManager::PlayInterstitialAd(std::function<void()> end) {
  endCallback = std::move(end);
  PlayAd(false);
}

void FakeAdsManager::PlayAd(bool rewarded) {
  StopAllRoutines();
  Panel()->SetActive(true);
  Show(fsDownloadButton, false);
  Show(downloadButton, true);
  MuteAll(true);

  if (!videoPlayer) videoPlayer = host::CreateVideoPlayer();
  if (!renderTarget_)
    renderTarget_ = std::make_unique<host::Texture>(
        "house-ad-video", kTargetWidth, kTargetHeight,
        std::vector<uint8_t>(static_cast<size_t>(kTargetWidth) * kTargetHeight * 4, 0));
  videoPlayer->SetTargetTexture(renderTarget_.get());
  if (videoImage) videoImage->sprite = renderTarget_.get();

  // A stored file that does not play is left out and another one drawn; with none left the ad ends
  // without its reward rather than leaving the game paused behind an empty panel.
  while (true) {
    current_ = adsDownloader ? adsDownloader->LoadRandomAd() : AdInformation{};
    if (current_.empty()) {
      host::Log::Error("Anuncio propio sin video reproducible: se cierra");
      // Moved to a local so that the callback can start another ad, and so replace endCallback,
      // without destroying the function being run. The sound and the panel are restored before it
      // runs.
      std::function<void()> end = std::move(endCallback);
      rewardCallback = nullptr;
      MuteAll(false);
      Panel()->SetActive(false);
      if (end) end();
      return;
    }
    if (videoPlayer->Prepare(current_.videoPath)) break;
    adsDownloader->LeaveOut(current_.id);
  }

  SetText(title, current_.nameGame);
  SetText(fsTitle, current_.nameGame);
  SetText(buttonText, current_.buttonType);
  SetText(fsButtonText, current_.buttonType);
  // The images receive raw pointers, so current_ has to keep the icon alive while they show it.
  if (icon) icon->sprite = current_.icon.get();
  if (fsIcon) fsIcon->sprite = current_.icon.get();
  std::string link = current_.gameLink;
  for (host::ui::Button* b : {downloadButton, fsDownloadButton, fullButton}) {
    if (!b) continue;
    b->onClick.Clear();
    b->onClick.Add([link] { host::Device::OpenURL(link); });
  }
  StartRoutine(WaitForVideoToBeReady(rewarded));
}

// The countdown starts together with playback, so time spent preparing the video does not count
// towards the skip.
host::Routine FakeAdsManager::WaitForVideoToBeReady(bool rewarded) {
  co_await host::Wait::Until([this] { return videoPlayer->isPrepared(); });
  videoPlayer->Play();
  if (skipButton) skipButton->SetSkipButton(rewarded ? 30.0f : 14.0f, [this, rewarded] { OnSkip(rewarded); });
  StartRoutine(WaitForVideoToFinish());
}

host::Routine FakeAdsManager::WaitForVideoToFinish() {
  // Not playing is not enough, because a video that has barely started may also be stopped. Of 900
  // frames, playback must be past frame 450 before a stop counts as the end.
  co_await host::Wait::Until(
      [this] { return videoPlayer->frame() > videoPlayer->frameCount() / 2 && !videoPlayer->isPlaying(); });
  Show(fsDownloadButton, true);
  Show(downloadButton, false);
}

void FakeAdsManager::Update() {
  // Real time: the game is paused while an ad plays.
  if (videoPlayer && videoPlayer->isPlaying()) videoPlayer->Advance(host::Time::unscaledDeltaTime);
}

// The reward is granted before the end callback, which may close the caller's window or resume the
// game.
void FakeAdsManager::OnSkip(bool rewarded) {
  if (videoPlayer) videoPlayer->Stop();
  if (rewarded && rewardCallback) rewardCallback();
  if (endCallback) endCallback();
  MuteAll(false);
  Panel()->SetActive(false);
}
