// Plays one long game with the headless pux executable and writes it as the determinism check's golden
// files: the scripts of its two sessions and the dump each session ends with (tests/app/golden/).
//
//   gen_long_game [pux-binary] [golden-dir]   (scripts/update-golden runs it)
//
// A fresh player goes through the tutorial, breaks crates, merges, buys in the shop and the upgrades
// panel (the collector with diamonds) and claims achievements; the second session opens an hour later
// with the collector's offline coins and plays on. The game is seeded and steps a fixed time, so the
// player is grown one decision at a time: each decision replays the session so far and reads the dump
// at its end to aim the next tap or drag. The scripts are then plain commands any run replays.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "build_paths.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each session: its pinned clock and how much game time the player spends in it.
struct Session {
  const char* clock;
  double seconds;
  const char* script;
};
constexpr Session kSessions[] = {
    {"2026-12-20 10:00:00", 200, "long_game_1.txt"},
    {"2026-12-20 11:30:00", 45, "long_game_2.txt"},
};
constexpr const char* kSeed = "7";
constexpr const char* kStep = "0.1";  // a tenth of a second a frame keeps the run to a few seconds of CPU

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quote(const std::string& s) {
  return "'" + s + "'";
}

class Player {
 public:
  Player(std::string pux, fs::path work) : pux_(std::move(pux)), work_(std::move(work)) {}

  // The arguments of a session's run, as the golden file records them.
  static json Args(const Session& s) {
    // Offline: the embedded services answer on their own threads, so their replies (the news window) would
    // land on different frames from run to run.
    return json::array({"--headless", "--offline", "--seed", kSeed, "--dt", kStep, "--clock", s.clock});
  }

  // Runs the session's script so far on a fresh copy of `start`; the dump at its end.
  json Replay(const Session& s, const fs::path& start, const std::string& script, const fs::path& keep = {}) {
    const fs::path data = work_ / "data";
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data);
    if (fs::exists(start)) fs::copy(start, data, fs::copy_options::recursive);
    std::ofstream(work_ / "script.txt") << script;
    std::string command = "env -u PUX_DATA_DIR " + pux_;
    for (const json& a : Args(s)) command += " " + Quote(a.get<std::string>());
    command += " --data-dir " + Quote(data) + " --script " + Quote(work_ / "script.txt") + " --dump " +
               Quote(work_ / "dump.json") + " >/dev/null 2>" + Quote(work_ / "stderr.txt");
    int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "gen_long_game: the run failed:\n%s\n--- script ---\n%s",
                   ReadAll(work_ / "stderr.txt").c_str(), script.c_str());
      std::exit(1);
    }
    ++runs_;
    if (!keep.empty()) {
      fs::remove_all(keep, ec);
      fs::copy(data, keep, fs::copy_options::recursive);
    }
    return json::parse(ReadAll(work_ / "dump.json"));
  }

  // Grows the session's script one decision at a time until its game time is spent.
  std::string Play(const Session& s, const fs::path& start) {
    std::string script = "wait 1\n";
    for (int decisions = 0; decisions < 400; ++decisions) {
      json d = Replay(s, start, script);
      if (d["time"].get<double>() >= s.seconds) return script;
      script += Decide(d);
    }
    std::fprintf(stderr, "gen_long_game: no end after 400 decisions\n");
    std::exit(1);
  }

  int runs() const { return runs_; }

 private:
  static std::string At(const json& p) {
    return std::to_string(static_cast<int>(p[0].get<double>())) + " " +
           std::to_string(static_cast<int>(p[1].get<double>()));
  }
  static bool Clickable(const json& d, const std::string& name) {
    return d["buttons"].contains(name) && d["buttons"][name]["interactable"].get<bool>();
  }
  static long long Number(const json& d, const std::string& text) {
    if (!d["texts"].contains(text)) return -1;
    const std::string t = d["texts"][text].get<std::string>();
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    return end && *end == '\0' && !t.empty() ? v : -1;
  }
  static long long Coins(const json& d) { return std::stoll(d["currencies"]["coins"].get<std::string>()); }
  // A point to press: in view, clear of the interface's buttons and of the screen's edges.
  static bool Free(const json& d, const json& thing) {
    if (!thing["onScreen"].get<bool>()) return false;
    const double x = thing["screen"][0], y = thing["screen"][1];
    const double w = d["screen"]["width"], h = d["screen"]["height"];
    if (x < 20 || y < 120 || x > w - 20 || y > h - 120) return false;
    for (const auto& [name, b] : d["buttons"].items()) {
      const json& r = b["rect"];
      if (x > r[0].get<double>() - 12 && x < r[0].get<double>() + r[2].get<double>() + 12 &&
          y > r[1].get<double>() - 12 && y < r[1].get<double>() + r[3].get<double>() + 12)
        return false;
    }
    return true;
  }
  // Taps on the crates in reach, each at most twice (a Pux standing in front takes the tap instead).
  std::string TapCrates(const json& d) {
    std::string taps;
    for (const json& c : d["crates"]) {
      const std::string at = At(c["screen"]);
      if (Free(d, c) && taps_[at] < 2) {
        ++taps_[at];
        taps += "tap " + at + "\nwait 0.5\n";
      }
    }
    return taps;
  }
  // A drag of the lowest pair of twins in the watched area onto each other; empty when there is none.
  std::string MergeTwins(const json& d) {
    const json* first = nullptr;
    const json* second = nullptr;
    for (const json& a : d["puxes"]) {
      if (!Free(d, a)) continue;
      for (const json& b : d["puxes"]) {
        if (&a == &b || !Free(d, b) || a["stage"] != b["stage"] || a["area"] != b["area"]) continue;
        if (!first || a["stage"].get<int>() < (*first)["stage"].get<int>()) {
          first = &a;
          second = &b;
        }
      }
    }
    if (!first) return {};
    return "press " + At((*first)["screen"]) + "\nframes 2\nmove " + At((*second)["screen"]) +
           " 6\nframes 2\nrelease\nwait 1\n";
  }
  static std::string ClickThen(const std::string& name, const char* after = "wait 1\n") {
    return "click " + name + "\n" + after;
  }

  // The next few commands for the game as the dump shows it.
  std::string Decide(const json& d) {
    const double now = d["time"];
    // The tutorial: its own buttons, else the crate it asks for, else the merge it asks for.
    if (d["texts"].contains("TutorialText")) {
      for (const auto& [name, b] : d["buttons"].items())
        if (name.rfind("Tutorial", 0) == 0 && b["interactable"].get<bool>()) return ClickThen(name);
      if (std::string taps = TapCrates(d); !taps.empty()) return taps;
      const std::string merge = MergeTwins(d);
      return merge.empty() ? "wait 1\n" : merge;
    }
    // A pop-up (the collector's coins, a discovery): its button.
    for (const auto& [name, b] : d["buttons"].items())
      if (name.rfind("PopUp", 0) == 0 && b["interactable"].get<bool>()) return ClickThen(name);
    // The daily wheel, when it opens by itself on a new day: spin, keep the prize for a ticket, close.
    // (The spin button stays under the prize's overlay while the prize waits: the claim comes first.)
    if (Clickable(d, "RouletteClaimButton"))
      return ClickThen(d["currencies"]["tickets"].get<int>() > 0 ? "RouletteClaimButton"
                                                                 : "RouletteNoThanksButton");
    if (Clickable(d, "RouletteSpinButton")) return ClickThen("RouletteSpinButton", "wait 6\n");
    if (Clickable(d, "RouletteNoThanksButton")) return ClickThen("RouletteNoThanksButton");
    // A window the player opened: do what it was opened for, then close it.
    if (Clickable(d, "UpgradesWindowClose")) {
      std::string buy;
      const long long diamondPrice = Number(d, "UpgradeDiamondPricecoinRecolector");
      if (!collectorBought_ && diamondPrice >= 0 &&
          diamondPrice <= d["currencies"]["diamonds"].get<long long>() &&
          Clickable(d, "UpgradeBuyDiamondcoinRecolector")) {
        collectorBought_ = true;
        buy = ClickThen("UpgradeBuyDiamondcoinRecolector");
      } else {
        nextUpgrade_ = -1;
        for (const auto& [name, b] : d["buttons"].items()) {
          if (name.rfind("UpgradeBuyCoin", 0) != 0 || !b["interactable"].get<bool>()) continue;
          const long long price = Number(d, "UpgradeCoinPrice" + name.substr(14));
          if (price < 0) continue;
          if (price <= Coins(d) && buy.empty()) {
            buy = ClickThen(name);
          } else if (nextUpgrade_ < 0 || price < nextUpgrade_) {
            nextUpgrade_ = price;
          }
        }
      }
      return buy + ClickThen("UpgradesWindowClose");
    }
    if (Clickable(d, "ShopWindowClose")) {
      std::string buy;
      nextShop_ = -1;
      for (int k = 0; k < 18; ++k) {
        const std::string name = "ShopBuyCoin" + std::to_string(k);
        const long long price = Number(d, "ShopCoinPrice" + std::to_string(k));
        if (!Clickable(d, name) || price < 0) continue;
        if (price <= Coins(d) && buy.empty()) {
          buy = ClickThen(name);
        } else if (nextShop_ < 0 || price < nextShop_) {
          nextShop_ = price;
        }
      }
      return buy + ClickThen("ShopWindowClose");
    }
    if (Clickable(d, "AchievementsWindowClose")) {
      std::string claims;
      for (const auto& [name, b] : d["buttons"].items())
        if (name.rfind("Claim", 0) == 0 && b["interactable"].get<bool>()) claims += ClickThen(name);
      return claims + ClickThen("AchievementsWindowClose");
    }
    // The crates that have landed in reach.
    if (std::string taps = TapCrates(d); !taps.empty()) return taps;
    if (std::string merge = MergeTwins(d); !merge.empty()) return merge;
    // Shopping, when the coins reach the cheapest price last seen (or to look, now and then).
    const long long coins = Coins(d);
    if (Clickable(d, "UpgradesButton") && ((nextUpgrade_ >= 0 && coins >= nextUpgrade_) ||
                                           (!collectorBought_ && now > 20) || now - lastUpgradeLook_ > 90)) {
      lastUpgradeLook_ = now;
      return ClickThen("UpgradesButton");
    }
    if (Clickable(d, "ShopButton") && ((nextShop_ >= 0 && coins >= nextShop_) || now - lastShopLook_ > 90)) {
      lastShopLook_ = now;
      return ClickThen("ShopButton");
    }
    if (Clickable(d, "AchievementsButton") && now - lastAchievementsLook_ > 60) {
      lastAchievementsLook_ = now;
      return ClickThen("AchievementsButton");
    }
    return "wait 3\n";
  }

  std::string pux_;
  fs::path work_;
  int runs_ = 0;
  std::map<std::string, int> taps_;
  bool collectorBought_ = false;
  long long nextUpgrade_ = -1, nextShop_ = -1;
  double lastUpgradeLook_ = 0, lastShopLook_ = 0, lastAchievementsLook_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string pux = argc > 1 ? argv[1] : std::string(PUX_SOURCE_DIR) + "/build/debug/pux";
  const fs::path golden = argc > 2 ? fs::path(argv[2]) : fs::path(PUX_SOURCE_DIR) / "tests/app/golden";
  char pattern[] = "/tmp/pux-golden-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) {
    std::fprintf(stderr, "gen_long_game: cannot make a scratch folder\n");
    return 1;
  }
  const fs::path work = made;
  fs::create_directories(golden);
  Player player(pux, work);
  json out = {{"runs", json::array()}};
  fs::path start = work / "none";
  for (size_t i = 0; i < std::size(kSessions); ++i) {
    const Session& s = kSessions[i];
    const std::string script = player.Play(s, start);
    const fs::path end = work / ("after" + std::to_string(i));
    json dump = player.Replay(s, start, script, end);
    // The same script must give the same game again, or the golden would be noise.
    if (player.Replay(s, start, script) != dump) {
      std::fprintf(stderr, "gen_long_game: session %zu ends differently on a second run\n", i + 1);
      return 1;
    }
    std::ofstream(golden / s.script)
        << "# Written by scripts/update-golden (tools/gen_long_game.cpp); do not edit.\n"
        << script;
    out["runs"].push_back({{"args", Player::Args(s)}, {"script", s.script}, {"dump", dump}});
    std::printf("session %zu: %.1f s of game, %zu script lines, %lld coins\n", i + 1,
                dump["time"].get<double>(),
                static_cast<size_t>(std::count(script.begin(), script.end(), '\n')),
                std::stoll(dump["currencies"]["coins"].get<std::string>()));
    start = end;
  }
  std::ofstream(golden / "long_game.json") << out.dump(1) << "\n";
  std::printf("gen_long_game: %d runs; wrote %s\n", player.runs(), (golden / "long_game.json").c_str());
  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}
