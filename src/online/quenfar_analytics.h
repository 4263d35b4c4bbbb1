#pragma once
// Reports a few player events to our analytics backend, fire and forget: each is one POST of a small
// JSON object to <analytics base>/Interact/<name>, and only the outcome is logged. The object makes
// itself on first use and keeps an anonymous player id under "PlayerID".
//
//   QuenfarAnalytics::Instance()->PlayerWatchedAd("Rewarded");
#include <optional>
#include <string>

#include "host/scene.h"

class QuenfarAnalytics : public host::Component {
 public:
  static inline QuenfarAnalytics* instance = nullptr;

  // The backend's base followed by "/Interact/"; from ServiceSettings when the object is made.
  std::string BASE_URL;
  std::string playerID;

  // The one object; makes it (and sends "Welcome" on a new installation) when there is none.
  static QuenfarAnalytics* Instance();

  // The GameTag of the remote values; none when they or the tag are missing.
  std::optional<std::string> gameName() const;
  std::string platform() const { return "Android"; }

  void PlayerEnteredGame();
  void PlayerWatchedAd(const std::string& adType);
  void SendFirstTimePlayer();
  // Posts one record (compact JSON text) and logs the outcome.
  host::Routine SendPostRequest(std::string endpoint, std::string data);

  // The records, members in this order, all strings (a missing value is null).
  static std::string WelcomeRecord(const std::string& playerID);
  static std::string PlayerEnteredGameRecord(const std::string& playerID,
                                             const std::optional<std::string>& gameName,
                                             const std::string& platform);
  static std::string PlayerWatchedAdRecord(const std::string& playerID,
                                           const std::optional<std::string>& gameName,
                                           const std::string& platform, const std::string& adType);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
