#pragma once
// The simulated ad network behind host::AdNetwork on machines without an ad SDK. Loads take a set
// time of real time and find an ad with a set fill rate; a shown ad is a full-screen placeholder
// (host::ui::AdPlaceholder draws it) with a countdown and a close control; a rewarded ad closed
// before its countdown ends earns nothing. The consent manager shows a form when the settings say
// the network needs an answer. Everything runs on real time, so it goes on while the game is paused.
//
//   host::SimulatedAdSettings s;
//   std::string why;
//   if (!host::SimulatedAdSettings::Parse("fill=0,latency=2", s, why)) Fail(why);
//   host::SimulatedAdNetwork::Active()->settings = s;
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "host/ad_network.h"
#include "host/frame_hook.h"

namespace host {

struct SimulatedAdSettings {
  float fillRate = 1.0f;        // share of loads that find an ad, 0..1
  float loadSeconds = 1.0f;     // real seconds from Load to its answer
  float startSeconds = 0.5f;    // real seconds from Initialize to the started event
  bool showFails = false;       // every Show reports a failure
  float adSeconds = 5.0f;       // countdown of a placeholder ad
  bool consentRequired = true;  // the consent form comes up when asked
  uint32_t seed = 1;            // of the fill draws (not the game's generator)

  // Comma-separated "fill=F", "latency=S", "start=S", "show-fail", "ad-seconds=S",
  // "consent=required|not-required", "seed=N". False with the reason for anything else.
  static bool Parse(std::string_view text, SimulatedAdSettings& out, std::string& error);
};

class SimulatedAdNetwork : public AdNetwork {
 public:
  explicit SimulatedAdNetwork(SimulatedAdSettings settings = {});
  ~SimulatedAdNetwork() override;
  // The current network when it is the simulated one, else null.
  static SimulatedAdNetwork* Active();
  // Settings for the networks made from now on (the automation mode's --ads), and the current one.
  static void SetDefaults(const SimulatedAdSettings& settings);
  static const SimulatedAdSettings& Defaults();

  SimulatedAdSettings settings;

  void SetChildDirected(bool on) override { childDirected_ = on; }
  void SetMaxContentRating(AdContentRating rating) override { rating_ = rating; }
  void Initialize(const std::string& appKey, std::function<void()> onStarted) override;
  std::shared_ptr<AdObject> CreateAd(AdKind kind, const std::string& adUnitId) override;
  ConsentManager& consent() override { return consent_; }

  // The ad on screen, for the placeholder.
  struct Shown {
    AdKind kind = AdKind::Rewarded;
    float secondsLeft = 0.0f;
    float seconds = 0.0f;
  };
  std::optional<Shown> shown() const;
  // The placeholder's close control.
  void CloseShownAd();

  // The consent form, for the placeholder: shown until answered.
  bool consentFormShown() const { return consentForm_; }
  void AnswerConsent(bool accepted);
  std::optional<bool> consentAnswer() const { return consentAnswer_; }
  int consentRequests() const { return consentRequests_; }

  bool started() const { return started_; }
  bool childDirected() const { return childDirected_; }
  AdContentRating maxContentRating() const { return rating_; }
  bool hasAppKey() const { return !appKey_.empty(); }
  // Unit ids of every ad object made, in order (tests check the test units; never logged).
  const std::vector<std::string>& createdUnits() const { return created_; }

  // One step of real time: due answers are delivered, the countdown runs. Hooked into the frame
  // loop's HTTP phase, so events arrive before the frame's updates.
  void Tick(float realSeconds);

 private:
  class Ad;
  class Consent : public ConsentManager {
   public:
    explicit Consent(SimulatedAdNetwork& owner) : owner_(owner) {}
    void RequestIfRequired() override;

   private:
    SimulatedAdNetwork& owner_;
  };
  struct Pending {
    float seconds;
    std::function<void()> run;
  };
  void Later(float seconds, std::function<void()> run);
  void Hook();

  FrameHook hook_;
  Consent consent_{*this};
  std::vector<Pending> pending_;
  std::weak_ptr<Ad> shown_;
  float secondsLeft_ = 0.0f;
  std::vector<std::string> created_;
  std::mt19937 fill_;
  std::string appKey_;
  bool started_ = false;
  bool childDirected_ = true;
  AdContentRating rating_ = AdContentRating::T;
  bool consentForm_ = false;
  std::optional<bool> consentAnswer_;
  int consentRequests_ = 0;
};

}  // namespace host
