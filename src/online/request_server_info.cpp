/*
 * Wraps one HTTP GET in a routine that leaves its outcome in the object for the caller to read
 * after awaiting it.
 */
#include "online/request_server_info.h"

#include "host/http.h"
#include "host/log.h"

host::Routine RequestServerInfo::RequestInfoFromWeb(std::string URI, int32_t timeout) {
  // Cleared before the wait, so a reused object does not show an earlier success.
  success = false;
  host::HttpResult r = co_await host::Http::Get(std::move(URI), timeout > 0 ? timeout : 0);
  if (r.ok) {
    data = std::move(r.body);
    success = true;
  } else {
    host::Log::Error(r.error);
  }
}
