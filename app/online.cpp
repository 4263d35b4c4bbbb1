#include "online.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "build_paths.h"
#include "host/data_folder.h"
#include "host/http.h"
#include "host/log.h"
#include "host/shared_module.h"
#include "scene/content.h"
#include "services/embedded_server.h"

namespace app {

namespace {

using CreateServer = services::EmbeddedServer* (*)(const services::ServerConfig&);

// The embedded services' factory from their module; null with the reason. Logs nothing: it runs on
// the thread that starts them.
CreateServer LoadServicesModule(std::string& error) {
  std::string why;
  auto create = reinterpret_cast<CreateServer>(host::ModuleEntry(
      host::BesideTheExecutable(services::kEmbeddedModuleName), "PuxEmbeddedServicesVersion",
      services::kEmbeddedModuleVersion, "PuxCreateEmbeddedServer", why));
  if (!create) error = "their module " + why;
  return create;
}

}  // namespace

std::string ServicesDataDir() {
  if (const char* dir = std::getenv("PUX_SERVICES_DIR"); dir && *dir) return dir;
  return PUX_SOURCE_DIR "/services";
}

OnlineServices::OnlineServices() = default;

OnlineServices::~OnlineServices() {
  Stop();
  if (stopping_.joinable()) stopping_.join();
  ServiceSettings::SetCurrent({});
}

void OnlineServices::Stop() {
  if (starting_.valid()) server_ = std::move(starting_.get().server);  // a run that ended early
  if (!server_) return;
  Drain(2.0);
  // Closing the client's connections (those curl keeps alive) lets the server's workers end at once.
  host::Http::Use(nullptr);
  // Its workers and its store (whose last commit waits for the disk) end on a thread of their own.
  stopping_ = std::thread([server = std::move(server_)] { server->Stop(); });
}

void OnlineServices::Drain(double maxSeconds) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  // Polled often: the process ends as soon as the last answer is in.
  while (host::Http::sendingCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
    host::Http::Poll();
    std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
}

bool OnlineServices::Start(const Options& options, std::string& error) {
  ServiceOverrides commandLine;
  commandLine.url = options.servicesUrl;
  commandLine.file = options.servicesFile;
  commandLine.offline = options.offline;
  ServiceOverrides environment =
      ServiceOverridesFromEnvironment([](const char* n) { return std::getenv(n); });
  // The command line wins: naming a server there overrides an offline environment.
  if (options.servicesUrl || options.servicesFile) environment.offline = false;
  if (!ResolveServiceSettings(scene::ContentDir() + "/services.json", environment, commandLine, settings_,
                              error))
    return false;

  if (settings_.offline) {
    host::Log::Info("online services: offline");
    return true;
  }
  if (settings_.anyAddress()) {
    // libcurl only when some address needs it (one that is not plain http to this machine).
    host::Http::PrepareInBackground(settings_.addresses());
    host::Log::Info("online services: game data at " + RedactUrl(settings_.gameDataUrl));
    return true;
  }
  services::ServerConfig config;
  config.dataDir = ServicesDataDir();
  config.databasePath = host::DataFolder::FullPath("embedded-analytics.sqlite3");
  config.country = settings_.embeddedCountry;
  // One thread per connection the game's client holds at once (HttpLimits::connectionsPerHost) and
  // one spare, for a browser on /status.
  config.threads = 5;
  starting_ = std::async(std::launch::async, [config] {
    Started started;
    CreateServer create = LoadServicesModule(started.error);
    if (!create) return started;
    started.server.reset(create(config));
    // The store opens and serving starts on the server's own thread.
    if (!started.server->StartInBackground(started.error)) {
      started.server.reset();
      return started;  // the run goes offline
    }
    // Every address is then plain http to this machine, which the client fetches without libcurl.
    return started;
  });
  return true;
}

void OnlineServices::WaitUntilServing() const {
  if (server_) server_->WaitUntilServing();
}

void OnlineServices::Publish() {
  if (starting_.valid()) {
    Started started = starting_.get();
    server_ = std::move(started.server);
    if (server_) {
      settings_.PointAllAt(server_->baseUrl());
      host::Log::Info("online services: embedded at " + server_->baseUrl());
    } else {
      host::Log::Error("online services: the embedded services did not start (" + started.error +
                       "); playing offline");
      settings_.GoOffline();
    }
  }
  ServiceSettings::SetCurrent(settings_);
}

}  // namespace app
