#pragma once
// Whether the player is in the European area (from the device's region setting), and the consent
// step run when the ad network has started.
class AdsConsent {
 public:
  static bool IsFromEU();
  // Asks the network's consent manager for its form when IsFromEU(); never waits for the answer.
  static void RequestConsentIfNeeded();
};
