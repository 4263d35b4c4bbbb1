// The sound a player hears, recorded: pux runs headless through OpenAL Soft's wave writer while a
// script breaks a crate and merges two Puxes into a new stage, and the written WAV is searched for
// the effects at the moments the sound log gives and for the music between them.
//
// Timing: the run paces its fixed steps on the real clock (--realtime), so sounds are spread as in
// play; and the sound log stamps every sound with the output's own clock, which counts the frames
// the wave writer has written. A stamp is therefore a place in the file however late a loaded
// machine runs the frames, and the windows below allow for one mixing period and a frame of decoding.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "build_paths.h"
#include "host/data_folder.h"
#include "host/settings_store.h"
#include "host/temp_folder.h"

namespace {

using nlohmann::json;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string At(const json& screen, float lift = 0.0f) {
  return std::to_string(static_cast<int>(screen[0].get<float>())) + " " +
         std::to_string(static_cast<int>(screen[1].get<float>() - lift));
}

// A mono mix of a WAV file as floats in [-1, 1]: 16-bit PCM or 32-bit float, plain or extensible.
struct Recording {
  int rate = 0;
  std::vector<float> mono;

  double Seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0.0; }
  // Root mean square over [from, to) seconds; 0 outside the file.
  double Rms(double from, double to) const {
    auto a = static_cast<size_t>(std::max(0.0, from) * rate);
    auto b = std::min(mono.size(), static_cast<size_t>(std::max(0.0, to) * rate));
    if (b <= a) return 0.0;
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(mono[i]) * mono[i];
    return std::sqrt(sum / static_cast<double>(b - a));
  }
};

uint32_t Le(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}

bool ParseWav(const std::string& bytes, Recording& out, std::string& why) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    why = "not a RIFF/WAVE file";
    return false;
  }
  int channels = 0, bits = 0, format = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    std::string id = bytes.substr(at, 4);
    size_t size = Le(bytes, at + 4, 4);
    size_t body = at + 8;
    // The wave writer cannot know the data size while it writes; a file cut short still reads.
    size = std::min(size, bytes.size() - body);
    if (id == "fmt " && size >= 16) {
      format = static_cast<int>(Le(bytes, body, 2));
      channels = static_cast<int>(Le(bytes, body + 2, 2));
      out.rate = static_cast<int>(Le(bytes, body + 4, 4));
      bits = static_cast<int>(Le(bytes, body + 14, 2));
      if (format == 0xFFFE && size >= 26) format = static_cast<int>(Le(bytes, body + 24, 2));
    } else if (id == "data") {
      if (channels < 1 || out.rate <= 0) break;
      const int width = bits / 8;
      const size_t frames = size / (static_cast<size_t>(width) * channels);
      out.mono.resize(frames);
      for (size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
          size_t p = body + (f * channels + c) * width;
          if (format == 1 && bits == 16) {
            sum += static_cast<float>(static_cast<int16_t>(Le(bytes, p, 2))) / 32768.0f;
          } else if (format == 3 && bits == 32) {
            uint32_t u = Le(bytes, p, 4);
            float v;
            std::memcpy(&v, &u, 4);
            sum += v;
          } else {
            why = "sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
            return false;
          }
        }
        out.mono[f] = sum / static_cast<float>(channels);
      }
      return true;
    }
    at = body + size + (size & 1);
  }
  why = "no fmt and data chunks";
  return false;
}

struct Played {
  double at;
  std::string clip;
  std::string group;
};

std::vector<Played> ReadSoundLog(const std::string& path) {
  std::vector<Played> out;
  std::istringstream in(ReadAll(path));
  Played p;
  while (in >> p.at >> p.clip >> p.group) out.push_back(p);
  return out;
}

class SoundRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    // A returning player with the fastest crates and two stage-1 Puxes; no stage beyond 1 seen yet,
    // so their merge shows a new stage.
    ASSERT_TRUE(host::DataFolder::Init(prepared));
    host::Prefs::OpenInDataFolder();
    host::Prefs::SetInt("Tutorial", 1);
    host::Prefs::SetInt("boxWaitTime", 5);
    host::Prefs::Close();
    host::Prefs::UseMemory();
    std::ofstream(prepared + "/savedata.pux")
        << R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":1},{"evolutionIndex":1}]},)"
           R"({"StoredPux":[]},{"StoredPux":[]}]}]})";
  }

  // Runs the script on a fresh copy of the prepared folder; extra goes before the options.
  int Run(const std::string& script, const std::string& env, const std::string& args) {
    std::filesystem::remove_all(run);
    std::filesystem::copy(prepared, run, std::filesystem::copy_options::recursive);
    std::ofstream(dir / "s.txt") << script;
    std::string command = "env -u PUX_DATA_DIR " + env +
                          " " PUX_BINARY_DIR "/pux --headless --seed 3 --data-dir " + run + " " + args +
                          " --script " + (dir / "s.txt") + " >/dev/null 2>" + (dir / "err.txt");
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The state at the end of the script, from a silent run at full speed (the same seed and steps
  // give the same board as the recorded run).
  json Look(const std::string& script) {
    EXPECT_EQ(Run(script + "dump " + (dir / "look.json") + "\n", "ALSOFT_DRIVERS=null", ""), 0)
        << ReadAll(dir / "err.txt");
    return json::parse(ReadAll(dir / "look.json"), nullptr, false);
  }

  test::TempFolder dir;
  std::string prepared = dir / "prepared";
  std::string run = dir / "run";
};

TEST_F(SoundRecording, TheWaveFileHoldsTheCoinTheCrateTheNewStageAndTheMusicBetween) {
  // Wait for the first crate to land, break it, then merge the two stage-1 Puxes.
  std::string script = "wait 8\n";
  json d = Look(script);
  ASSERT_FALSE(d["crates"].empty()) << "no crate after 8 s: " << d.dump();
  script += "tap " + At(d["crates"][0]["screen"]) + "\nwait 2\n";
  d = Look(script);
  std::vector<json> ones;
  for (const json& p : d["puxes"])
    if (p["stage"] == 1 && p["onScreen"].get<bool>()) ones.push_back(p);
  ASSERT_EQ(ones.size(), 2u) << d["puxes"].dump();
  script += "press " + At(ones[0]["screen"], 20) + "\nframes 2\nmove " + At(ones[1]["screen"], 20) +
            " 12\nframes 2\nrelease\nwait 6\n";
  d = Look(script);
  ASSERT_EQ(d["evolutionDiscovered"].get<int>(), 2) << "the merge did not happen: " << d["puxes"].dump();

  const std::string wav = dir / "heard.wav";
  std::ofstream(dir / "alsoft.conf")
      << "[general]\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
      << "[wave]\nfile = " << wav << "\n";
  ASSERT_EQ(Run(script, "ALSOFT_DRIVERS=wave ALSOFT_CONF=" + (dir / "alsoft.conf"),
                "--realtime --sound-log " + (dir / "sounds.tsv")),
            0)
      << ReadAll(dir / "err.txt");

  Recording rec;
  std::string why;
  ASSERT_TRUE(ParseWav(ReadAll(wav), rec, why)) << why;
  const std::vector<Played> played = ReadSoundLog(dir / "sounds.tsv");
  ASSERT_FALSE(played.empty());
  std::string timeline;
  for (const Played& p : played) timeline += std::to_string(p.at) + " " + p.clip + "\n";
  // The file covers the whole run (about 16 s of play).
  EXPECT_GT(rec.Seconds(), played.back().at) << timeline;

  auto firstAfter = [&](const std::string& clip, double after) -> const Played* {
    for (const Played& p : played)
      if (p.clip == clip && p.at >= after) return &p;
    return nullptr;
  };
  const Played* music = firstAfter("Overworld1", 0.0);
  ASSERT_NE(music, nullptr) << timeline;

  // Between the sounds the music goes on: every quiet 0.2 s window (no effect within 0.8 s before it
  // or 0.3 s after) after the fade-in and outside the new stage's splash holds sound.
  const Played* splash = firstAfter("newevolution", 0.0);
  ASSERT_NE(splash, nullptr) << timeline;
  const Played* resumed = firstAfter("Overworld1", splash->at);
  ASSERT_NE(resumed, nullptr) << "the music did not come back after the splash\n" << timeline;
  std::vector<double> quiet;
  for (double t = music->at + 1.2; t + 0.2 < played.back().at; t += 0.2) {
    if (t + 0.2 > splash->at && t < resumed->at + 1.2) continue;
    bool nearEffect = false;
    for (const Played& p : played)
      if (p.group == "sfx" && p.at > t - 0.8 && p.at < t + 0.3) nearEffect = true;
    if (nearEffect) continue;
    quiet.push_back(rec.Rms(t, t + 0.2));
    EXPECT_GT(quiet.back(), 0.005) << "silence at " << t << " s\n" << timeline;
  }
  ASSERT_GE(quiet.size(), 5u) << "too few windows of music alone to judge\n" << timeline;
  std::sort(quiet.begin(), quiet.end());
  const double musicLevel = quiet[quiet.size() / 2];

  // An effect is heard: its first 0.3 s carry clearly more energy than the music alone.
  for (const char* clip : {"coin", "breakwoodcrate", "newevolution"}) {
    const Played* p = firstAfter(clip, music->at + 1.0);
    ASSERT_NE(p, nullptr) << clip << " never played after the music faded in:\n" << timeline;
    const double effect = rec.Rms(p->at, p->at + 0.3);
    EXPECT_GT(effect, musicLevel * 1.3) << clip << " at " << p->at << " s is not heard over the music ("
                                        << effect << " against " << musicLevel << ")\n"
                                        << timeline;
  }
}

}  // namespace
