#pragma once
// The news check: news newer than the last opened ones open by themselves for a returning player, or
// light the badge for a new one; opening them stores the server's number under "NewsVersion".
#include "online/do_something_with_version.h"

class NewsCheckNewVer : public DoSomethingWithVersion {
 public:
  host::GameObject* notification = nullptr;    // the news badge
  host::GameObject* openNewsButton = nullptr;  // shown when the news open

  std::string GetBundleVersion() override;
  void OnVersionResult(VerResult verResult) override;
  void OpenNews();
  void UpdatePrefWithNewVerNum();

  // "firstOpenNEWS" is 1 and the tutorial has been made.
  static bool hasOpenedForFirstTime();
};
