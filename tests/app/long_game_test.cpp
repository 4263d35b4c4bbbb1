// The determinism check: one long game (tutorial, crates, merges, purchases, achievements, and a return
// an hour and a half later to the collector's coins) replayed from its committed scripts must end in the
// committed dumps. Any change of behaviour, content or pace shows here; when it is meant, regenerate the
// golden files with scripts/update-golden and commit them with the change.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "build_paths.h"
#include "host/temp_folder.h"

namespace {

using nlohmann::json;

const std::string kGolden = PUX_SOURCE_DIR "/tests/app/golden/";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first differences, as paths into the dump with both values.
std::string Differences(const json& expected, const json& actual) {
  std::string out;
  int shown = 0;
  for (const json& op : json::diff(expected, actual)) {
    if (++shown > 8) {
      out += "  ...\n";
      break;
    }
    const std::string path = op["path"];
    const json::json_pointer at(path);
    out += "  " + path + ": expected " + (expected.contains(at) ? expected[at].dump() : "(nothing)") +
           ", got " + (actual.contains(at) ? actual[at].dump() : "(nothing)") + "\n";
  }
  return out;
}

TEST(LongGame, TheCommittedSessionsReplayToTheCommittedDumps) {
  const json golden = json::parse(ReadAll(kGolden + "long_game.json"), nullptr, false);
  ASSERT_FALSE(golden.is_discarded()) << kGolden << "long_game.json is missing or not JSON";
  ASSERT_FALSE(golden["runs"].empty());
  test::TempFolder dir;
  int session = 0;
  // The sessions share the data folder, as a player's sessions do.
  for (const json& run : golden["runs"]) {
    ++session;
    std::string command = "env -u PUX_DATA_DIR " PUX_BINARY_DIR "/pux";
    for (const json& a : run["args"]) command += " '" + a.get<std::string>() + "'";
    command += " --data-dir " + (dir / "data") + " --script " + kGolden + run["script"].get<std::string>() +
               " --dump " + (dir / "dump.json") + " >/dev/null 2>" + (dir / "stderr.txt");
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "session " << session << " did not run to its end (the game changed under the script; run "
        << "scripts/update-golden if that is meant):\n"
        << ReadAll(dir / "stderr.txt");
    const json dump = json::parse(ReadAll(dir / "dump.json"));
    ASSERT_TRUE(dump == run["dump"]) << "session " << session
                                     << " ends differently from the golden dump; run "
                                     << "scripts/update-golden if the change is meant:\n"
                                     << Differences(run["dump"], dump);
  }
}

}  // namespace
