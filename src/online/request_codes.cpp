/*
 * Loads the gift-code list once at creation and answers lookups from memory, copying the entry
 * out. Lookups fail until the whole list has been read without an error.
 */
#include "online/request_codes.h"

#include "host/log.h"
#include "online/request_server_info.h"
#include "online/service_settings.h"

void RequestCodes::Awake() {
  if (instance && instance != this) {
    gameObject()->scene()->Destroy(gameObject());
    return;
  }
  host::PublishInstance(instance, this);
  if (codesUrl.empty()) codesUrl = ServiceSettings::Current().codesUrl;
  StartRoutine(RequestBasicInfo());
}

void RequestCodes::OnDestroy() {
  host::RetractInstance(instance, this);
}

bool RequestCodes::RequestValue(const std::string& key, CodeData& result) const {
  if (!initialized) return false;
  auto it = codeInfo.find(key);
  if (it == codeInfo.end()) return false;
  result = it->second;
  return true;
}

host::Routine RequestCodes::RequestBasicInfo() {
  RequestServerInfo fetch;
  co_await fetch.RequestInfoFromWeb(codesUrl, -1);
  if (!fetch.success) {
    host::Log::Error("Failed to get info");
    co_return;
  }
  CodeListRead read = ReadCodeList(fetch.data);
  // The entries read before a bad line are stored too, but initialized stays false then, so
  // RequestValue does not hand them out.
  codeInfo = std::move(read.codes);
  if (!read.ok) {
    host::Log::Error(read.error);
    co_return;
  }
  initialized = true;
}
