#pragma once
// One GET of a remote resource behind a two-field result. The caller makes a fresh object per
// fetch, awaits the routine and then reads success and data:
//
//   RequestServerInfo fetch;
//   co_await fetch.RequestInfoFromWeb(url, -1);   // -1 or 0: no time-out of its own
//   if (fetch.success) Use(fetch.data);
//
// A failure logs the HTTP client's error text and leaves data as it was. No retry, parse or cache.
#include <cstdint>
#include <string>

#include "host/routine.h"

class RequestServerInfo {
 public:
  bool success = false;
  std::string data;  // the reply's bytes, unchanged

  // timeout > 0: the request's time-out in seconds. The object must outlive the routine.
  host::Routine RequestInfoFromWeb(std::string URI, int32_t timeout);
};
