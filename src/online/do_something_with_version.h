#pragma once
// Compares a local number with the server's "CurrentVer" once its object starts: the version gate
// and the news check derive from this and only say what the local number is and what to do.
#include <cstdint>
#include <functional>
#include <string>

#include "host/scene.h"

class DoSomethingWithVersion : public host::Component {
 public:
  enum class VersionResult { LessThanInternet = 0, EqualToInternet = 1, GreaterThanInternet = 2 };
  struct VerResult {
    VersionResult result;
    int32_t server;
  };

  host::Routine RequestVersion(std::function<void(VerResult)> callback);
  virtual std::string GetBundleVersion() = 0;
  virtual void OnVersionResult(VerResult verResult) = 0;

 protected:
  void Start() override;
};

// A whole decimal number that fits 32 bits (an optional minus sign, digits, nothing else).
bool ParseWholeNumber(const std::string& text, int32_t& out);
