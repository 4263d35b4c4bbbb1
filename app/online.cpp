#include "online.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "build_paths.h"
#include "host/data_folder.h"
#include "host/http.h"
#include "host/log.h"
#include "online/service_settings.h"
#include "scene/content.h"
#include "services/services_server.h"

namespace app {

std::string ServicesDataDir() {
  if (const char* dir = std::getenv("PUX_SERVICES_DIR"); dir && *dir) return dir;
  return PUX_SOURCE_DIR "/services";
}

OnlineServices::OnlineServices() = default;

OnlineServices::~OnlineServices() {
  if (server_) {
    Drain(2.0);
    // Closing the client's kept-alive connections lets the server's workers end at once.
    host::Http::Use(nullptr);
    server_->Stop();
  }
  ServiceSettings::SetCurrent({});
}

void OnlineServices::Drain(double maxSeconds) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (host::Http::sendingCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
    host::Http::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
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
  ServiceSettings settings;
  if (!ResolveServiceSettings(scene::ContentDir() + "/services.json", environment, commandLine, settings,
                              error))
    return false;

  if (settings.offline) {
    host::Log::Info("online services: offline");
  } else if (!settings.anyAddress()) {
    services::ServerConfig config;
    config.dataDir = ServicesDataDir();
    config.databasePath = host::DataFolder::FullPath("embedded-analytics.sqlite3");
    config.country = settings.embeddedCountry;
    // One thread per connection the game's client keeps (CurlHttpBackend::Limits) and one spare,
    // for a browser on /status.
    config.threads = 5;
    auto server = std::make_unique<services::ServicesServer>(config);
    std::string why;
    // The store opens and serving starts on the server's thread: the first frame does not wait.
    if (server->StartInBackground(why)) {
      settings.PointAllAt(server->baseUrl());
      server_ = std::move(server);
      host::Log::Info("online services: embedded at " + server_->baseUrl());
    } else {
      host::Log::Error("online services: the embedded services did not start (" + why + "); playing offline");
      settings.GoOffline();
    }
  } else {
    host::Log::Info("online services: game data at " + RedactUrl(settings.gameDataUrl));
  }
  ServiceSettings::SetCurrent(std::move(settings));
  return true;
}

}  // namespace app
