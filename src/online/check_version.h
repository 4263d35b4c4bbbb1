#pragma once
// The version gate: an installed build older than the server's "CurrentVer" shows a box that only
// leads to the store page.
#include <string>

#include "online/do_something_with_version.h"

class CheckVersion : public DoSomethingWithVersion {
 public:
  // Empty: ServiceSettings' values when the object is created.
  std::string bundleVer;
  std::string iosLink;
  std::string androidLink;

  std::string GetBundleVersion() override { return bundleVer; }
  void OnVersionResult(VerResult verResult) override;
  void ShowPopUp();
  void GoToPlaystore();

 protected:
  void Awake() override;
};
