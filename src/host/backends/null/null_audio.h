#pragma once
// Headless audio: keeps each voice's time as if it played and records what was asked, so tests can
// assert on the sounds of a scene.
#include <map>
#include <string>
#include <vector>

#include "host/audio.h"

namespace host {

struct NullAudioEvent {
  enum class Kind { Play, PlayOneShot, Stop, End };
  Kind kind;
  std::string clip;
  std::string group;
  float volume = 1.0f;  // the source's volume (× the one-shot's scale)
  float gain = 1.0f;    // what would be heard, groups included
  float pitch = 1.0f;
  bool loop = false;
};

class NullAudioBackend : public AudioBackend {
 public:
  struct Voice {
    VoiceId id;
    NullAudioEvent start;
    float position = 0.0f;  // seconds into the clip
    float gain = 1.0f;      // now
    float pitch = 1.0f;
    bool loop = false;
    bool playing = true;
    float clipLength = 0.0f;
  };

  std::string_view name() const override { return "null"; }
  VoiceId Start(const VoiceStart& start) override;
  void Set(VoiceId voice, float gain, float pitch, bool loop) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) override;
  float Time(VoiceId voice) override;
  void Tick(float realDelta) override;
  // The sum of the ticks: the time a real output would have played.
  double OutputSeconds() override { return outputSeconds_; }

  const std::vector<NullAudioEvent>& events() const { return events_; }
  // Voices still playing, oldest first.
  std::vector<const Voice*> Playing() const;
  // The playing voice of a clip (the newest), or null.
  const Voice* FindPlaying(std::string_view clip) const;

  // The null backend of the current AudioSystem, or null when it has another.
  static NullAudioBackend* Current();

 private:
  std::map<VoiceId, Voice> voices_;
  std::vector<NullAudioEvent> events_;
  VoiceId next_ = 1;
  double outputSeconds_ = 0.0;
};

}  // namespace host
