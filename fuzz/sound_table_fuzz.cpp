// The sound table (content/sounds.json) from any bytes: a refused table leaves the loaded one as it
// was; an accepted one holds only entries in the documented ranges, each with its clip.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "ui/audio_manager_ui.h"

namespace {

bool InRange(const GameSound& s) {
  return !s.name.empty() && s.audioClip && s.pitchRange >= 0.0f && s.pitchRange <= 0.9f && s.volume >= 0.0f &&
         s.volume <= 1.0f && s.necessarySources >= 0 && s.necessarySources <= 32;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string path = fuzz::InputFile("sound_table", ".json", data, size);
  ScriptableSoundFont font;
  font.gameSounds.push_back({.name = "kept"});
  if (!ScriptableSoundFont::Load(path, font)) {
    fuzz::Check(font.gameSounds.size() == 1 && font.gameSounds[0].name == "kept" && font.musicSounds.empty(),
                "a refused table leaves the old one");
    return 0;
  }
  for (const GameSound& s : font.gameSounds) fuzz::Check(InRange(s), "an effect is in range", s.name);
  for (const GameSound& s : font.musicSounds) fuzz::Check(InRange(s), "a music layer is in range", s.name);
  return 0;
}
