#pragma once
// The remote values of one start: the game's own key–value file, then the global and the player's
// country eCPM tables, loaded one after the other when the object is created. Readers wait for
// `initialized` and then ask RequestValue; nothing is cached or written back.
//
//   co_await host::Wait::Until([] { return RequestAdInfo::instance && RequestAdInfo::instance->initialized;
//   }); std::string v; if (RequestAdInfo::instance->RequestValue("CurrentVer", v)) ...
#include <map>
#include <string>
#include <vector>

#include "host/scene.h"

class RequestAdInfo : public host::Component {
 public:
  static inline RequestAdInfo* instance = nullptr;

  std::map<std::string, std::string> adInfo;
  // House ads the server offers now: the ids listed, separated by ';', under the game value
  // "HouseAdKeys" (ids of letters, digits, '-' and '_' only; others are dropped with a log line).
  std::vector<std::string> adKeys;
  bool initialized = false;
  std::string GameTag;  // empty: ServiceSettings' GameTag
  std::string baseUrl;  // the game-data server, ending in "/"; empty: ServiceSettings' gameDataUrl

  bool RequestValue(const std::string& key, std::string& result) const;
  bool HasAdKey(const std::string& key) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  host::Routine RequestBasicInfo();
  // Adds only an absent key; a repeated one is a data error that ends the loading.
  bool Add(const std::string& key, const std::string& value);
  void ReadAdKeys();
  std::string Address(const std::string& path) const;
};
