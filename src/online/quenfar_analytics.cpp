/*
 * Builds small JSON records of player events and posts them to the analytics backend. Instance
 * makes the object when there is none; Awake then settles the base address and the player id,
 * which the event methods read when they build a record. Each event starts its own routine, so
 * callers do not wait and learn nothing of the outcome, which goes to the log.
 */
#include "online/quenfar_analytics.h"

#include <nlohmann/json.hpp>

#include "ads/request_ad_info.h"
#include "host/device.h"
#include "host/http.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "online/service_settings.h"

namespace {

nlohmann::ordered_json StringOrNull(const std::optional<std::string>& v) {
  return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}

// Bytes that are not UTF-8 become U+FFFD rather than stopping the dump.
std::string Compact(const nlohmann::ordered_json& j) {
  // An indent of -1 puts the record on one line.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

// Null when there is no current scene, so a caller that may run outside one has to test the
// result. The new object is not returned directly: the pointer is read again below, as Awake is
// what publishes it.
QuenfarAnalytics* QuenfarAnalytics::Instance() {
  if (!instance) {
    host::Scene* scene = host::Scene::Current();
    if (!scene) return nullptr;
    scene->CreateObject("QuenfarAnalytics")->AddComponent<QuenfarAnalytics>();
  }
  return instance;
}

void QuenfarAnalytics::Awake() {
  // A second object removes itself before it touches the address or the id, so the first stays in
  // charge and "Welcome" is not sent twice.
  if (instance && instance != this) {
    gameObject()->scene()->Destroy(gameObject());
    return;
  }
  host::PublishInstance(instance, this);
  // An address set beforehand is kept. This has to come before the id is made, because a new
  // player's "Welcome" is posted from this same method and needs the address.
  if (BASE_URL.empty()) {
    const std::string& base = ServiceSettings::Current().analyticsUrl;
    // Unconfigured stays empty, so every post fails at once with the reason.
    if (!base.empty()) BASE_URL = base + "/Interact/";
  }
  playerID = host::Prefs::GetString("PlayerID", "");
  // An empty stored id marks a new installation. The id is saved before "Welcome" goes out, so a
  // run that ends early does not come back as another new player.
  if (playerID.empty()) {
    playerID = host::Device::NewRandomId();
    host::Prefs::SetString("PlayerID", playerID);
    host::Prefs::Save();
    SendFirstTimePlayer();
  }
}

void QuenfarAnalytics::OnDestroy() {
  host::RetractInstance(instance, this);
}

// A missing tag becomes null in the record instead of an empty string, so the two can be told
// apart.
std::optional<std::string> QuenfarAnalytics::gameName() const {
  if (!RequestAdInfo::instance || RequestAdInfo::instance->GameTag.empty()) return std::nullopt;
  return RequestAdInfo::instance->GameTag;
}

std::string QuenfarAnalytics::WelcomeRecord(const std::string& playerID) {
  nlohmann::ordered_json j;
  j["playerID"] = playerID;
  return Compact(j);
}

std::string QuenfarAnalytics::PlayerEnteredGameRecord(const std::string& playerID,
                                                      const std::optional<std::string>& gameName,
                                                      const std::string& platform) {
  // ordered_json keeps the order of insertion, where the plain json type would sort the names. Id
  // "p1" without a tag gives {"playerID":"p1","gameName":null,"platform":"Android"}.
  nlohmann::ordered_json j;
  j["playerID"] = playerID;
  j["gameName"] = StringOrNull(gameName);
  j["platform"] = platform;
  return Compact(j);
}

std::string QuenfarAnalytics::PlayerWatchedAdRecord(const std::string& playerID,
                                                    const std::optional<std::string>& gameName,
                                                    const std::string& platform, const std::string& adType) {
  nlohmann::ordered_json j;
  j["playerID"] = playerID;
  j["gameName"] = StringOrNull(gameName);
  j["platform"] = platform;
  j["adType"] = adType;
  return Compact(j);
}

void QuenfarAnalytics::SendFirstTimePlayer() {
  StartRoutine(SendPostRequest("Welcome", WelcomeRecord(playerID)));
}

void QuenfarAnalytics::PlayerEnteredGame() {
  StartRoutine(
      SendPostRequest("PlayerEnteredGame", PlayerEnteredGameRecord(playerID, gameName(), platform())));
}

void QuenfarAnalytics::PlayerWatchedAd(const std::string& adType) {
  StartRoutine(
      SendPostRequest("PlayerWatchedAd", PlayerWatchedAdRecord(playerID, gameName(), platform(), adType)));
}

// Takes its strings by value, as the routine outlives the call that started it; endpoint is still
// needed for the log after the reply.
host::Routine QuenfarAnalytics::SendPostRequest(std::string endpoint, std::string data) {
  // Without a base the address stays empty rather than becoming a bare "Welcome".
  std::string url = BASE_URL.empty() ? std::string() : BASE_URL + endpoint;
  host::HttpResult r = co_await host::Http::PostJson(std::move(url), std::move(data));
  if (r.ok)
    host::Log::Info("Success (" + endpoint + "): " + r.body);
  else
    host::Log::Error("Error (" + endpoint + "): " + r.error);
}
