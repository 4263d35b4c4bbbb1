/*
 * Plays an ad network without any real ads: loads, starts and closings are queued with a delay,
 * and a per-frame tick in real time runs the callbacks that have come due. One network sits in a
 * process-wide slot, built on first use from default settings that can be parsed from text. Ads
 * refer back to that network for its settings, random draws and the ad now on screen, so they must
 * not be used after it is replaced. An ad on screen stays there until it is closed from outside,
 * and the time left then decides the reward.
 */
#include "host/simulated_ad_network.h"

#include <charconv>
#include <cmath>

#include "host/log.h"
#include "host/time.h"

namespace host {

namespace {

std::unique_ptr<AdNetwork>& Slot() {
  static std::unique_ptr<AdNetwork> network;
  return network;
}

SimulatedAdSettings& DefaultSettings() {
  static SimulatedAdSettings settings;
  return settings;
}

bool ParseNumber(std::string_view text, float low, float high, float& out) {
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number, so "0.5x" fails. NaN needs its own test because it would pass
  // both range comparisons below.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  if (value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

AdNetwork& AdNetwork::Current() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<SimulatedAdNetwork>(DefaultSettings());
  return *slot;
}

// Destroys the network held before. Installing null empties the slot, and the next Current()
// builds a simulated one from the defaults.
void AdNetwork::Install(std::unique_ptr<AdNetwork> network) {
  Slot() = std::move(network);
}

bool SimulatedAdSettings::Parse(std::string_view text, SimulatedAdSettings& out, std::string& error) {
  // Works on a copy, so a bad item leaves out untouched even when earlier items were good. Keys
  // not named keep their values, and a repeated key takes the last one: "fill=0.2,fill=0.8" gives
  // 0.8.
  SimulatedAdSettings s = out;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    size_t eq = item.find('=');
    std::string_view key = item.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
    bool ok = true;
    if (key == "fill")
      ok = ParseNumber(value, 0.0f, 1.0f, s.fillRate);
    else if (key == "latency")
      ok = ParseNumber(value, 0.0f, 3600.0f, s.loadSeconds);
    else if (key == "start")
      ok = ParseNumber(value, 0.0f, 3600.0f, s.startSeconds);
    else if (key == "ad-seconds")
      ok = ParseNumber(value, 0.0f, 3600.0f, s.adSeconds);
    else if (key == "show-fail" && eq == std::string_view::npos)
      s.showFails = true;
    else if (key == "consent" && value == "required")
      s.consentRequired = true;
    else if (key == "consent" && value == "not-required")
      s.consentRequired = false;
    else if (key == "seed") {
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s.seed);
      ok = ec == std::errc() && end == value.data() + value.size() && !value.empty();
    } else
      ok = false;
    if (!ok) {
      error =
          "bad ad setting '" + std::string(item.substr(0, 40)) +
          "' (fill=0..1, latency=S, start=S, ad-seconds=S, show-fail, consent=required|not-required, seed=N)";
      return false;
    }
  }
  out = s;
  return true;
}

// One ad object; answers come through the network's queue so they arrive between frames.
class SimulatedAdNetwork::Ad : public AdObject, public std::enable_shared_from_this<Ad> {
 public:
  Ad(SimulatedAdNetwork& net, AdKind kind) : net_(net), kind_(kind) {}
  AdKind kind() const override { return kind_; }
  void Load() override {
    if (loading_) return;
    loading_ = true;
    // Drawn when the load is asked for, not when it is answered, so a seed gives the same results
    // for the same order of Load calls whatever the latency.
    bool fill = std::uniform_real_distribution<float>(0.0f, 1.0f)(net_.fill_) < net_.settings.fillRate;
    // The queue holds ads weakly: one dropped by its owner while loading gets no answer.
    std::weak_ptr<Ad> self = shared_from_this();
    net_.Later(net_.settings.loadSeconds, [self, fill] {
      auto ad = self.lock();
      if (!ad) return;
      // Both flags are set before the callbacks, so a callback may call Show or Load at once.
      ad->loading_ = false;
      ad->available_ = fill;
      if (fill && ad->onLoaded) ad->onLoaded();
      if (!fill && ad->onFailedToLoad) ad->onFailedToLoad();
    });
  }
  bool IsAvailable() const override { return available_; }
  void Show() override {
    std::weak_ptr<Ad> self = shared_from_this();
    // A refused Show leaves available_ as it was, so the same ad can be tried again, for instance
    // once the other ad has closed.
    if (!available_ || net_.settings.showFails || net_.shown()) {
      net_.Later(0.0f, [self] {
        auto ad = self.lock();
        if (ad && ad->onShowFailure) ad->onShowFailure();
      });
      return;
    }
    available_ = false;  // an ad is shown once
    net_.shown_ = self;
    net_.secondsLeft_ = net_.settings.adSeconds;
  }

 private:
  SimulatedAdNetwork& net_;
  AdKind kind_;
  bool loading_ = false;
  bool available_ = false;
};

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings s)
    : settings(s), hook_(FramePhase::Http, [this] { Tick(Time::unscaledDeltaTime); }), fill_(s.seed) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

SimulatedAdNetwork* SimulatedAdNetwork::Active() {
  // Null when another kind of network is installed; an empty slot is filled first by Current().
  return dynamic_cast<SimulatedAdNetwork*>(&Current());
}

void SimulatedAdNetwork::SetDefaults(const SimulatedAdSettings& s) {
  // The defaults are stored first because Active() may build the network from them. Reseeding
  // restarts the sequence of fill draws, while answers already queued keep their delays.
  DefaultSettings() = s;
  if (auto* active = Active()) {
    active->settings = s;
    active->fill_.seed(s.seed);
  }
}

const SimulatedAdSettings& SimulatedAdNetwork::Defaults() {
  return DefaultSettings();
}

void SimulatedAdNetwork::Hook() {
  hook_.Attach();
}

void SimulatedAdNetwork::Later(float seconds, std::function<void()> run) {
  Hook();
  pending_.push_back({seconds, std::move(run)});
}

void SimulatedAdNetwork::Initialize(const std::string& appKey, std::function<void()> onStarted) {
  // An empty key is only logged; the start still goes ahead.
  if (appKey.empty()) Log::Error("Ad network started without an application key");
  appKey_ = appKey;
  Later(settings.startSeconds, [this, onStarted = std::move(onStarted)] {
    started_ = true;
    if (onStarted) onStarted();
  });
}

std::shared_ptr<AdObject> SimulatedAdNetwork::CreateAd(AdKind kind, const std::string& adUnitId) {
  created_.push_back(adUnitId);
  return std::make_shared<Ad>(*this, kind);
}

std::optional<SimulatedAdNetwork::Shown> SimulatedAdNetwork::shown() const {
  auto ad = shown_.lock();
  if (!ad) return std::nullopt;
  return Shown{ad->kind(), secondsLeft_ > 0.0f ? secondsLeft_ : 0.0f, settings.adSeconds};
}

void SimulatedAdNetwork::CloseShownAd() {
  auto ad = shown_.lock();
  if (!ad) return;
  // With adSeconds at 5, closing after 3 leaves 2, so the reward is not earned.
  bool earned = secondsLeft_ <= 0.0f;
  // Freed at once rather than with the callbacks, so another ad can be shown before this one
  // reports its dismissal.
  shown_.reset();
  std::weak_ptr<Ad> self = ad;
  Later(0.0f, [self, earned] {
    auto a = self.lock();
    if (!a) return;
    // A rewarded ad closed early still gets onCompleted, carrying false, and in either case before
    // onDismissed.
    if (a->kind() == AdKind::Rewarded && a->onCompleted) a->onCompleted(AdReward{earned});
    if (a->onDismissed) a->onDismissed();
  });
}

void SimulatedAdNetwork::Consent::RequestIfRequired() {
  // Counted even when no form opens.
  ++owner_.consentRequests_;
  if (owner_.settings.consentRequired && !owner_.consentAnswer_) owner_.consentForm_ = true;
}

void SimulatedAdNetwork::AnswerConsent(bool accepted) {
  consentForm_ = false;
  consentAnswer_ = accepted;
}

void SimulatedAdNetwork::Tick(float realSeconds) {
  // May run below zero while the ad waits to be closed; shown() reports that as zero.
  if (shown_.lock()) secondsLeft_ -= realSeconds;
  // Answers scheduled while delivering wait for the next tick, as SDK callbacks would.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    it->seconds -= realSeconds;
    if (it->seconds <= 0.0f) {
      // Moved out before running, since a callback may add to pending_ and invalidate the
      // iterator. Answers due in the same tick run in the order they were queued, not by delay:
      // with a tick of 0.05, one queued at 0.03 runs before a later one at 0.02.
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) p.run();
}

}  // namespace host
