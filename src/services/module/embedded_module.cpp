// pux-embedded-services.so: the services server behind the interface the game loads it by.
#include "services/embedded_server.h"

namespace services {
namespace {

// Forwards each call to the ServicesServer it owns; deleting it through the interface's virtual
// destructor destroys that server too.
class ModuleServer final : public EmbeddedServer {
 public:
  explicit ModuleServer(const ServerConfig& config) : server_(config) {}
  bool StartInBackground(std::string& error) override { return server_.StartInBackground(error); }
  void WaitUntilServing() const override { server_.WaitUntilServing(); }
  std::string baseUrl() const override { return server_.baseUrl(); }
  void Stop() override { server_.Stop(); }

 private:
  ServicesServer server_;
};

}  // namespace
}  // namespace services

// Takes no arguments and builds nothing, so a loader can compare versions before it creates a
// server.
extern "C" __attribute__((visibility("default"))) int PuxEmbeddedServicesVersion() {
  return services::kEmbeddedModuleVersion;
}

// The caller owns the returned object. Nothing is bound or served until StartInBackground.
extern "C" __attribute__((visibility("default"))) services::EmbeddedServer* PuxCreateEmbeddedServer(
    const services::ServerConfig& config) {
  return new services::ModuleServer(config);
}
