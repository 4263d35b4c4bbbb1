/*
 * Fills unset version and link fields from the service settings, then answers a LessThanInternet
 * result with a box whose button opens androidLink.
 */
#include "online/check_version.h"

#include "host/device.h"
#include "host/log.h"
#include "online/service_settings.h"
#include "ui/pop_up_manager.h"

void CheckVersion::Awake() {
  const ServiceSettings& s = ServiceSettings::Current();
  if (bundleVer.empty()) bundleVer = s.bundleVer;
  if (iosLink.empty()) iosLink = s.iosLink;
  if (androidLink.empty()) androidLink = s.androidLink;
}

void CheckVersion::OnVersionResult(VerResult verResult) {
  if (verResult.result != VersionResult::LessThanInternet) return;
  host::Log::Info("Version mismatch, installed version is less than the one in the server.");
  ShowPopUp();
}

void CheckVersion::ShowPopUp() {
  // Without a manager the box is skipped, and nothing here tries again.
  if (!PopUpManager::Instance) return;
  // The button's callback keeps a raw this, so this object must outlive the box.
  PopUpManager::Instance->ShowPopUp(
      "VERSION ANTIGUA!", "Por favor actualiza la aplicación para poder seguir jugando.", "Actualizar",
      "error", [this] { GoToPlaystore(); }, nullptr, false, false);
}

void CheckVersion::GoToPlaystore() {
  host::Device::OpenURL(androidLink);
}
