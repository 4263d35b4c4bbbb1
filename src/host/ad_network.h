#pragma once
// The ad network as the game sees it: the few operations of a mobile ad SDK that the advertising code
// uses. These machines have no SDK, so the default backend is a simulated network (placeholder ads
// with a countdown); an Android build puts the real SDK behind the same interface.
//
//   auto& net = host::AdNetwork::Current();
//   net.SetChildDirected(false);
//   net.Initialize(appKey, [] { /* started */ });
//   auto ad = net.CreateAd(host::AdKind::Rewarded, unitId);
//   ad->onLoaded = [] { ... };   // events come between frames, on the frame thread
//   ad->Load();  ...  if (ad->IsAvailable()) ad->Show();
//
// The application key and the unit ids are configuration: backends never log them.
#include <functional>
#include <memory>
#include <string>

namespace host {

enum class AdKind { Interstitial, Rewarded };
enum class AdContentRating { T, MA };

// What a completed rewarded ad reports; only the success flag is read.
struct AdReward {
  bool success = false;
};

// One ad of one unit, like the SDK's interstitial or rewarded object. A new load needs a new object.
class AdObject {
 public:
  virtual ~AdObject() = default;
  std::function<void()> onLoaded;
  std::function<void()> onFailedToLoad;
  std::function<void()> onShowFailure;
  std::function<void()> onDismissed;
  std::function<void(const AdReward&)> onCompleted;  // rewarded ads only

  virtual AdKind kind() const = 0;
  virtual void Load() = 0;
  virtual bool IsAvailable() const = 0;
  virtual void Show() = 0;
};

class ConsentManager {
 public:
  virtual ~ConsentManager() = default;
  // Shows the consent form when the network needs an answer; never waits for it.
  virtual void RequestIfRequired() = 0;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // The network in use; the simulated one unless another was installed.
  static AdNetwork& Current();
  // Installs a network (null: back to a fresh simulated one).
  static void Install(std::unique_ptr<AdNetwork> network);

  virtual void SetChildDirected(bool on) = 0;
  virtual void SetMaxContentRating(AdContentRating rating) = 0;
  // Starts the SDK; onStarted comes once, between frames.
  virtual void Initialize(const std::string& appKey, std::function<void()> onStarted) = 0;
  virtual std::shared_ptr<AdObject> CreateAd(AdKind kind, const std::string& adUnitId) = 0;
  virtual ConsentManager& consent() = 0;
};

}  // namespace host
