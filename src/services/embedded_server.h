#pragma once
// The services as the game embeds them when no address is configured: the same server, in a module
// of its own beside the executable (pux-embedded-services.so), so that a run that does not start it
// (offline, or with addresses configured) never loads the HTTP server and the TLS library it is
// built with. Both sides are built from one tree by one compiler, so the boundary is a small C++
// interface; the version keeps a module left over from another build out.
#include <string>

#include "services/services_server.h"

namespace services {

inline constexpr int kEmbeddedModuleVersion = 2;
inline constexpr const char* kEmbeddedModuleName = "pux-embedded-services.so";

class EmbeddedServer {
 public:
  virtual ~EmbeddedServer() = default;
  // As ServicesServer::StartInBackground: binds (false with the reason) and serves on its threads.
  virtual bool StartInBackground(std::string& error) = 0;
  // As ServicesServer::WaitUntilServing.
  virtual void WaitUntilServing() const = 0;
  virtual std::string baseUrl() const = 0;
  virtual void Stop() = 0;
};

}  // namespace services

// The module's entry points, looked up by these names.
extern "C" {
int PuxEmbeddedServicesVersion();
services::EmbeddedServer* PuxCreateEmbeddedServer(const services::ServerConfig& config);
}
