// The content files (content/*.json): the first byte picks the file the rest of the input replaces,
// the others are the game's own. A bad file is refused with a message naming it; a good one keeps the
// checks the loader promises.
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "scene/content.h"
#include "scene/economy_content.h"

namespace {

constexpr const char* kFiles[] = {"stages.json",  "world.json",        "limits.json",  "pools.json",
                                  "economy.json", "achievements.json", "tutorial.json"};
constexpr int kFileCount = sizeof kFiles / sizeof kFiles[0];

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fuzz::Broken("the game's content file cannot be read", path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The error starts with the file it was found in; a check bounded by another file (an area list
// sized by limits.json) names that one too, and either may be the file that was changed.
bool NamesFile(const std::string& error, const std::string& file) {
  const std::string name = "content/" + file;
  return error.starts_with("content/") &&
         (error.starts_with(name + ":") || error.find(" in " + name + ")") != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static const auto originals = [] {
    std::array<std::string, kFileCount> texts;
    for (int i = 0; i < kFileCount; ++i) texts[i] = Read(scene::ContentDir() + "/" + kFiles[i]);
    return texts;
  }();
  if (size == 0) return 0;
  const int which = data[0] % kFileCount;
  std::array<std::string, kFileCount> texts = originals;
  texts[which] = std::string(fuzz::Text(data + 1, size - 1));

  scene::Content content;
  std::string error;
  if (!scene::ParseContent(texts[0], texts[1], texts[2], texts[3], content, error)) {
    fuzz::Check(which < 4, "the game's own files are usable", error);
    fuzz::Check(NamesFile(error, kFiles[which]), "an error names the file", error);
    return 0;
  }
  fuzz::Check(error.empty(), "usable content carries no error", error);
  fuzz::Check(!content.stages.empty() && content.puxPerArea > 0, "there are stages, and Puxes per area");
  for (const scene::StageContent& s : content.stages) {
    fuzz::Check(s.world >= 0 && s.world < static_cast<int>(content.worlds.size()), "a stage's world exists",
                s.name);
    fuzz::Check(s.area >= 0 && s.area < static_cast<int>(content.worlds[s.world].areas.size()),
                "a stage's area exists", s.name);
  }

  scene::EconomyContent economy;
  if (!scene::ParseEconomyContent(texts[4], texts[5], texts[6], static_cast<int>(content.stages.size()),
                                  economy, error)) {
    fuzz::Check(which >= 4, "the game's own files are usable", error);
    fuzz::Check(NamesFile(error, kFiles[which]), "an error names the file", error);
  }
  return 0;
}
