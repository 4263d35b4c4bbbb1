#include "ads/consent.h"

#include <cctype>
#include <string>

#include "host/ad_network.h"
#include "host/device.h"

bool AdsConsent::IsFromEU() {
  // "EL" and "UK" are what the EU writes for Greece and the United Kingdom; devices report GR and GB,
  // so those are matched too.
  static constexpr const char* kRegions[] = {
      "BE", "EL", "LT", "PT", "BG", "ES", "LU", "RO", "CZ", "FR", "HU", "SI", "DK", "HR", "MT", "SK", "DE",
      "IT", "NL", "FI", "EE", "CY", "AT", "SE", "IE", "LV", "PL", "UK", "CH", "NO", "IS", "LI", "GR", "GB"};
  std::string region = host::Device::LocaleRegion();
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (region.empty()) return false;
  for (const char* code : kRegions)
    if (region == code) return true;
  return false;
}

void AdsConsent::RequestConsentIfNeeded() {
  if (IsFromEU()) host::AdNetwork::Current().consent().RequestIfRequired();
}
