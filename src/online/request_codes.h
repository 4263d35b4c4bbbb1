#pragma once
// The gift-code list of this run: fetched once when the object is created, then looked up by the
// codes window. A failed fetch or a bad line leaves it unloaded for the run (no retry).
#include <map>
#include <string>

#include "host/scene.h"
#include "online/code_list.h"

class RequestCodes : public host::Component {
 public:
  static inline RequestCodes* instance = nullptr;

  std::map<std::string, CodeData> codeInfo;
  bool initialized = false;
  std::string codesUrl;  // empty: ServiceSettings' codesUrl

  host::Routine RequestBasicInfo();
  bool RequestValue(const std::string& key, CodeData& result) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
