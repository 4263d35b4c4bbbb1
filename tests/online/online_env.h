#pragma once
// Online tests: a stub HTTP server on 127.0.0.1 whose replies the test sets, a memory settings
// store, the curl client, every service address pointed at the stub, and a loop that steps frames
// while the replies arrive in real time.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/http.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "online/internet_checker.h"
#include "online/service_settings.h"
#include "test_world.h"

namespace test {

class StubServer {
 public:
  struct Post {
    std::string path, body, contentType;
  };

  StubServer() {
    server_.Get(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      hits_.push_back(req.path);
      auto it = replies_.find(req.path);
      if (it == replies_.end()) {
        res.status = 404;
        res.set_content("<html>nothing here</html>", "text/html");
        return;
      }
      Reply r = it->second;
      if (r.hang) {
        gate_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
        return;
      }
      res.status = r.status;
      res.set_content(r.body, "text/plain");
    });
    server_.Post(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      posts_.push_back({req.path, req.body, req.get_header_value("Content-Type")});
      res.status = postStatus_;
      res.set_content("{\"stored\":true}", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~StubServer() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    gate_.notify_all();
    server_.stop();
    thread_.join();
  }

  void Serve(const std::string& path, std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    replies_[path] = {status, std::move(body), false};
  }
  // Accepts the request and never answers (until the server goes).
  void Hang(const std::string& path) {
    std::lock_guard lock(mutex_);
    replies_[path] = {200, {}, true};
  }
  void SetPostStatus(int status) {
    std::lock_guard lock(mutex_);
    postStatus_ = status;
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> hits() {
    std::lock_guard lock(mutex_);
    return hits_;
  }
  int HitCount(const std::string& path) {
    int n = 0;
    for (const std::string& h : hits()) n += h == path;
    return n;
  }
  std::vector<Post> posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }

 private:
  struct Reply {
    int status = 200;
    std::string body;
    bool hang = false;
  };
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable gate_;
  bool open_ = false;
  int postStatus_ = 200;
  std::map<std::string, Reply> replies_;
  std::vector<std::string> hits_;
  std::vector<Post> posts_;
};

class OnlineTest : public ::testing::Test {
 protected:
  OnlineTest() {
    host::Prefs::UseMemory();
    host::Http::UseDefault();
    ServiceSettings s;
    s.GameTag = "pux";
    s.bundleVer = "13";
    s.androidLink = "market://details?id=games.pux";
    s.PointAllAt(server.base());
    ServiceSettings::SetCurrent(s);
    InternetChecker::IsConnected = false;
  }
  ~OnlineTest() override {
    host::Http::Use(nullptr);
    ServiceSettings::SetCurrent({});
    InternetChecker::IsConnected = false;
  }

  // Steps frames (1/60 s of game time each) until pred holds; false after maxSeconds of real time.
  template <class Pred>
  bool RunUntil(Pred pred, double maxSeconds = 15.0) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      w.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Frames for a stretch of real time (for "nothing else happens" checks).
  void RunFor(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      w.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // The standard tables of the game-data server for GameTag "pux".
  void ServeGameData(const std::string& adData = "FakeAdFrequency,5,a comment\nCurrentVer,13\n") {
    server.Serve("/pux/AdData.csv", adData);
    server.Serve("/plydata/cpm_report.csv", "pux,ANDROID,rewarded,3.14159,1,2\n");
    server.Serve("/plydata/country_cpm_report.csv", "pux,ANDROID,AR,rewarded,1.5,x,y\n");
    server.Serve("/geo/countryis/", R"({"country":"AR"})");
  }

  StubServer server;  // outlives the world, whose requests it may still hold
  TestWorld w;
  host::LogCapture log;
};

}  // namespace test
