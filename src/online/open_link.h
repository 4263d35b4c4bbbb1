#pragma once
// Link buttons and the platform filter of the menus. The build is the Android one.
#include <string>

#include "host/scene.h"

enum class Platform { Android = 0, iOS = 1 };

class OpenLink : public host::Component {
 public:
  std::string url;
  void OpenURL();
};

class OpenLinkByPlatform : public host::Component {
 public:
  std::string iosLink;      // empty: ServiceSettings' iosLink
  std::string androidLink;  // empty: ServiceSettings' androidLink
  void OpenURL();
};

class DisableInPlatform : public host::Component {
 public:
  Platform disabledPlatform = Platform::iOS;

 protected:
  void Awake() override;
};
