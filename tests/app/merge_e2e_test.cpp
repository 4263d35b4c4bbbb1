// Merging by hand through the pux executable: a scripted finger drags one Pux onto an equal one and
// carries another into the next area; the dump and the save file show the result.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "build_paths.h"
#include "host/data_folder.h"
#include "host/math.h"
#include "host/settings_store.h"
#include "host/temp_folder.h"
#include "scene/content.h"

namespace {

using nlohmann::json;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A finished tutorial and a board of two stage-0 Puxes and one stage-1 Pux in area 0.
void PrepareBoard(const std::string& folder) {
  host::DataFolder::Init(folder);
  host::Prefs::OpenInDataFolder();
  host::Prefs::SetInt("Tutorial", 1);
  host::Prefs::Close();
  host::Prefs::UseMemory();
  std::ofstream(folder + "/savedata.pux")
      << R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":0},{"evolutionIndex":0},)"
         R"({"evolutionIndex":1}]},{"StoredPux":[]},{"StoredPux":[]}]}]})";
}

int RunPux(const std::string& args, std::string& err, const std::string& errFile) {
  const std::string command =
      "env -u PUX_DATA_DIR " PUX_BINARY_DIR "/pux --headless --seed 8 " + args + " >/dev/null 2>" + errFile;
  const int status = std::system(command.c_str());
  err = Slurp(errFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Screen points of the board's Puxes of a stage, from a dump.
std::vector<json> Puxes(const json& dump, int stage) {
  std::vector<json> out;
  for (const json& p : dump["puxes"])
    if (p["stage"] == stage) out.push_back(p);
  return out;
}

std::string Point(const json& pux, float lift) {
  return std::to_string(pux["screen"][0].get<float>()) + " " +
         std::to_string(pux["screen"][1].get<float>() - lift);
}

TEST(MergeEndToEnd, ADraggedPuxMergesWithAnEqualOneAndADragIntoAnotherAreaGlidesBack) {
  test::TempFolder dir;
  std::string err;
  // The same seed places the Puxes at the same points: a first run finds where they stand.
  PrepareBoard(dir / "look");
  ASSERT_EQ(RunPux("--frames 90 --data-dir " + (dir / "look") + " --dump " + (dir / "look.json"), err,
                   dir / "err1.txt"),
            0)
      << err;
  const json look = json::parse(Slurp(dir / "look.json"));
  const std::vector<json> zeros = Puxes(look, 0);
  const std::vector<json> ones = Puxes(look, 1);
  ASSERT_EQ(zeros.size(), 2u);
  ASSERT_EQ(ones.size(), 1u);
  for (const json& p : look["puxes"]) ASSERT_TRUE(p["onScreen"].get<bool>()) << p.dump();

  PrepareBoard(dir / "play");
  const float lift = 20.0f;  // press on the body, not the feet
  std::ofstream(dir / "script.txt") << "frames 90\n"
                                    << "press " << Point(zeros[0], lift) << "\n"
                                    << "move " << Point(zeros[1], lift) << " 30\n"
                                    << "frames 20\nrelease\nframes 10\n"
                                    << "dump " << (dir / "merged.json") << "\n"
                                    << "press " << Point(ones[0], lift) << "\n"
                                    << "move 536 " << ones[0]["screen"][1].get<float>() - lift << " 30\n"
                                    << "frames 20\n"
                                    << "dump " << (dir / "carried.json") << "\n"
                                    << "release\nwait 3\n";
  ASSERT_EQ(RunPux("--data-dir " + (dir / "play") + " --script " + (dir / "script.txt") + " --dump " +
                       (dir / "end.json"),
                   err, dir / "err2.txt"),
            0)
      << err;

  const json merged = json::parse(Slurp(dir / "merged.json"));
  EXPECT_TRUE(Puxes(merged, 0).empty()) << merged["puxes"].dump();
  EXPECT_EQ(Puxes(merged, 1).size(), 2u);
  const std::string save = Slurp(dir / "play/savedata.pux");
  EXPECT_NE(save.find(R"({"StoredPux":[{"evolutionIndex":1},{"evolutionIndex":1}]})"), std::string::npos)
      << save;

  // The carried stage-1 Pux went past the right edge of area 0 and came back inside it.
  scene::Content content;
  std::string error;
  ASSERT_TRUE(scene::LoadContent(scene::ContentDir(), content, error)) << error;
  const scene::AreaContent& area = content.worlds[0].areas[0];
  const host::Vector3 half = area.size * 0.5f;
  const json carried = json::parse(Slurp(dir / "carried.json"));
  float farthest = 0.0f;
  for (const json& p : Puxes(carried, 1)) farthest = std::max(farthest, p["position"][0].get<float>());
  EXPECT_GT(farthest, area.center.x + half.x) << carried["puxes"].dump();
  const json end = json::parse(Slurp(dir / "end.json"));
  ASSERT_EQ(Puxes(end, 1).size(), 2u);
  for (const json& p : Puxes(end, 1)) {
    EXPECT_LT(std::abs(p["position"][0].get<float>() - area.center.x), half.x) << p.dump();
    EXPECT_LT(std::abs(p["position"][2].get<float>() - area.center.z), half.z) << p.dump();
  }
  EXPECT_EQ(end["camera"]["area"], 0);
}

}  // namespace
