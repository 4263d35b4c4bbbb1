/*
 * Hands links to the system for opening, and hides objects marked as disabled on Android, the
 * platform of this build.
 */
#include "online/open_link.h"

#include "host/device.h"
#include "online/service_settings.h"

void OpenLink::OpenURL() {
  host::Device::OpenURL(url);
}

void OpenLinkByPlatform::OpenURL() {
  host::Device::OpenURL(androidLink.empty() ? ServiceSettings::Current().androidLink : androidLink);
}

void DisableInPlatform::Awake() {
  if (disabledPlatform == Platform::Android) gameObject()->SetActive(false);
}
