// pux-services on its own: the game's data files, the geolocation stand-ins and the analytics
// endpoint for a real deployment (see README "Online services").
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "build_paths.h"
#include "services/services_server.h"

namespace {

const char* kUsage =
    "usage: pux-services [--data DIR] [--db FILE] [--host ADDRESS] [--port N] [--country CC]\n"
    "                    [--max-event-bytes N] [--sync full|normal]\n"
    "  --data DIR         the files to serve (default: services/ of the source tree)\n"
    "  --db FILE          the analytics store (default: pux-analytics.sqlite3)\n"
    "  --host ADDRESS     where to listen (default 127.0.0.1; 0.0.0.0 for every interface)\n"
    "  --port N           0 picks a free port (default 8080)\n"
    "  --country CC       what the geolocation stand-ins answer (default AR)\n"
    "  --sync full        an event is answered once it is on disk (default)\n"
    "  --sync normal      once the system holds it: survives a crash of pux-services, not of the machine\n"
    "Prints \"listening on http://HOST:PORT\" once it serves.\n";

}  // namespace

// Exit status is 2 for a bad command line, 1 when the server fails to start, and 0 after --help or
// a normal stop.
int main(int argc, char** argv) {
  services::ServerConfig config;
  // Defaults go in before the loop so that options can overwrite them; fields not set here keep
  // whatever ServerConfig gives them.
  config.dataDir = std::string(PUX_SOURCE_DIR) + "/services";
  config.databasePath = "pux-analytics.sqlite3";
  config.port = 8080;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Advances the loop's own i, so the value is not read again as an option. It takes the next
    // argument whatever it looks like, even one starting with "--".
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "pux-services: %s needs a value\n\n%s", argv[i], kUsage);
        std::exit(2);
      }
      return argv[++i];
    };
    // The whole text must parse: "80x" leaves end at 'x' and is refused, as is an empty string.
    // The upper bound keeps the cast to int lossless and also catches overflow, where strtol
    // returns LONG_MAX.
    auto number = [&](const char* v) {
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (!*v || *end || n < 0 || n > 1 << 30) {
        // By now next() has moved i on to the value, so the option's name comes from a, which was
        // set before that.
        std::fprintf(stderr, "pux-services: %s wants a whole number, not '%s'\n", std::string(a).c_str(), v);
        std::exit(2);
      }
      return static_cast<int>(n);
    };
    if (a == "--data")
      config.dataDir = next();
    else if (a == "--db")
      config.databasePath = next();
    else if (a == "--host")
      config.host = next();
    else if (a == "--port")
      config.port = number(next());
    else if (a == "--country")
      config.country = next();
    else if (a == "--max-event-bytes")
      config.maxEventBytes = static_cast<size_t>(number(next()));
    else if (a == "--sync") {
      std::string_view v = next();
      if (v != "full" && v != "normal") {
        std::fprintf(stderr, "pux-services: --sync wants full or normal\n");
        return 2;
      }
      config.syncEveryCommit = v == "full";
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "pux-services: unknown option %s\n\n%s", argv[i], kUsage);
      return 2;
    }
  }
  // SIGINT and SIGTERM are taken by one thread that stops the server (the server's threads inherit
  // the mask, so no handler runs inside them).
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // This has to come before the server exists, and sigwait needs the signals blocked. One that
  // arrives during startup stays pending until the stopper thread collects it.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  services::ServicesServer server(config);
  std::string error;
  if (!server.Start(error)) {
    std::fprintf(stderr, "pux-services: %s\n", error.c_str());
    return 1;
  }
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.RequestStop();
  });
  // Never joined: if Wait returns without a signal, this thread is still inside sigwait and a join
  // would hang.
  stopper.detach();
  std::printf("listening on %s\n", server.baseUrl().c_str());
  // Stdout is normally fully buffered when piped, so without the flush a program waiting for this
  // line might not see it while the server runs.
  std::fflush(stdout);
  server.Wait();
  server.Stop();
  return 0;
}
