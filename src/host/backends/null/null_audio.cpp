/*
 * Simulates playback by arithmetic: Start stores a voice and logs an event, and Tick moves each
 * playing voice by the elapsed time multiplied by its pitch. A voice that reaches its end stays in
 * the map as not playing until Stop erases it. Stop and End events are copies of the start event
 * with another kind, so they carry the starting gain and pitch, not those given later to Set.
 */
#include "host/backends/null/null_audio.h"

#include <cmath>

namespace host {

std::unique_ptr<AudioBackend> CreateNullAudioBackend() {
  return std::make_unique<NullAudioBackend>();
}

NullAudioBackend* NullAudioBackend::Current() {
  AudioSystem* sys = AudioSystem::Current();
  return sys ? dynamic_cast<NullAudioBackend*>(&sys->backend()) : nullptr;
}

VoiceId NullAudioBackend::Start(const VoiceStart& s) {
  // Ids count up from 1, so 0 can mean that no voice was started.
  if (!s.clip) return 0;
  NullAudioEvent e{s.oneShot ? NullAudioEvent::Kind::PlayOneShot : NullAudioEvent::Kind::Play,
                   s.clip->name(),
                   s.group,
                   s.volume,
                   s.gain,
                   s.pitch,
                   s.loop};
  events_.push_back(e);
  VoiceId id = next_++;
  voices_[id] = Voice{id, e, 0.0f, s.gain, s.pitch, s.loop, true, s.clip->length()};
  return id;
}

void NullAudioBackend::Set(VoiceId voice, float gain, float pitch, bool loop) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.gain = gain;
  it->second.pitch = pitch;
  it->second.loop = loop;
}

void NullAudioBackend::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // A voice that ran out has already logged End in Tick; stopping it then only removes it.
  if (it->second.playing) {
    NullAudioEvent e = it->second.start;
    e.kind = NullAudioEvent::Kind::Stop;
    events_.push_back(e);
  }
  voices_.erase(it);
}

bool NullAudioBackend::IsPlaying(VoiceId voice) {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.playing;
}

float NullAudioBackend::Time(VoiceId voice) {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.playing ? it->second.position : 0.0f;
}

void NullAudioBackend::Tick(float realDelta) {
  outputSeconds_ += realDelta;
  for (auto& [id, v] : voices_) {
    if (!v.playing) continue;
    v.position += realDelta * v.pitch;
    if (v.position < v.clipLength) continue;
    // Looping keeps the overshoot: in a 2 s clip, 1.9 plus a 0.3 s tick at pitch 1 gives 0.2. A
    // zero-length clip ends instead, since fmod by zero is not a number.
    if (v.loop && v.clipLength > 0.0f) {
      v.position = std::fmod(v.position, v.clipLength);
    } else {
      v.playing = false;
      v.position = 0.0f;
      NullAudioEvent e = v.start;
      e.kind = NullAudioEvent::Kind::End;
      events_.push_back(e);
    }
  }
}

std::vector<const NullAudioBackend::Voice*> NullAudioBackend::Playing() const {
  std::vector<const Voice*> out;
  for (auto& [id, v] : voices_)
    if (v.playing) out.push_back(&v);
  return out;
}

const NullAudioBackend::Voice* NullAudioBackend::FindPlaying(std::string_view clip) const {
  const Voice* found = nullptr;
  // The map runs in rising id order, so the last match is the newest voice.
  for (auto& [id, v] : voices_)
    if (v.playing && v.start.clip == clip) found = &v;
  return found;
}

}  // namespace host
