#pragma once
// Sound: clips, sources on scene objects and a mixer of three groups.
//
//   AudioSystem audio(CreateOpenAlAudioBackend());   // once, by the app or the test fixture
//   auto clip = AudioClip::Load("sounds/coin.wav");   // relative to the assets folder
//   auto* src = object->AddComponent<AudioSource>();
//   src->clip = clip; src->outputAudioMixerGroup = audio.mixer().FindGroup("sfx"); src->Play();
//   audio.mixer().SetFloat("sfx", -80.0f);           // silent
//
// The system syncs every source once per frame (after routines and tweens): it notices clips that
// ended and applies volume, pitch and the group gains, so a fade written in a routine is heard at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/frame_hook.h"
#include "host/scene.h"

namespace host {

// Decoded sound data: interleaved 16-bit samples.
class AudioClip {
 public:
  // A WAV/OGG/FLAC file by path relative to the assets folder (host::AssetPath); null and an error line
  // when it cannot be read or the path leaves the folder.
  static std::shared_ptr<const AudioClip> Load(std::string_view assetPath);
  static std::shared_ptr<const AudioClip> LoadFile(const std::string& path);
  // Samples made in memory (tests, generated sounds). channels is 1 or 2.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                      std::vector<int16_t> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int64_t frames() const { return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
  // Seconds.
  float length() const;
  const std::vector<int16_t>& samples() const { return samples_; }

 private:
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<int16_t> samples_;
};

// Decibels to a linear gain: 0 dB = 1, −6 dB ≈ 0.5, −80 dB and below = 0 (silent).
float DbToGain(float dB);
constexpr float kSilentDb = -80.0f;

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent)
      : audioMixer(mixer), name_(std::move(name)), parent_(parent) {}
  AudioMixer* const audioMixer;
  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_; }
  float volumeDb() const { return volumeDb_; }
  // This group's gain times every parent's.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  std::string name_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0.0f;
};

// Groups "Master", "music" and "sfx" (the last two inside Master). Each group's volume is the exposed
// parameter of the same name, in dB from −80 to +20.
class AudioMixer {
 public:
  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // False (and an error line) for a name that is no parameter.
  bool SetFloat(std::string_view name, float dB);
  bool GetFloat(std::string_view name, float& dB) const;
  AudioMixerGroup* FindGroup(std::string_view name);
  AudioMixerGroup* master() { return groups_[0].get(); }

 private:
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
};

// What a backend is asked to play. volume is the source's own (× a one-shot's scale); gain adds the
// mixer groups and is what is heard.
struct VoiceStart {
  std::shared_ptr<const AudioClip> clip;
  std::string group;  // for the record; empty when the source has no group
  float volume = 1.0f;
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
};

using VoiceId = uint32_t;

// The platform's mixer: one voice per playing clip.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  // 0 when no voice could be had.
  virtual VoiceId Start(const VoiceStart& start) = 0;
  virtual void Set(VoiceId voice, float gain, float pitch, bool loop) = 0;
  // Ends the voice and forgets it (also one that ended by itself).
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) = 0;
  // Seconds into the clip.
  virtual float Time(VoiceId voice) = 0;
  // Once per frame before the sources sync; realDelta in seconds.
  virtual void Tick(float realDelta) { (void)realDelta; }
};

// OpenAL Soft: the default device, else "No Output", else a loopback device rendered into nothing
// (no sound card). Null only when OpenAL cannot start at all.
std::unique_ptr<AudioBackend> CreateOpenAlAudioBackend();
// Plays nothing, keeps time and records what was played (host/backends/null/null_audio.h).
std::unique_ptr<AudioBackend> CreateNullAudioBackend();

class AudioSource;

// Owns the backend and the mixer; one at a time is current.
class AudioSystem {
 public:
  // Syncs the sources every frame of the current frame loop (hooked again when the loop changes).
  // A null backend pointer means the null backend.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem();  // stops every sound
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Current() { return current_; }

  AudioMixer& mixer() { return mixer_; }
  AudioBackend& backend() { return *backend_; }
  // Ends finished voices and applies volumes; the frame loop calls it.
  void Sync(float realDelta);

 private:
  friend class AudioSource;
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

  static inline AudioSystem* current_ = nullptr;
  std::unique_ptr<AudioBackend> backend_;
  AudioMixer mixer_;
  std::vector<AudioSource*> sources_;
  FrameHook hook_;
};

// A sound player on a scene object. Without a current AudioSystem it plays nothing.
class AudioSource : public Component {
 public:
  ~AudioSource() override;

  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // 0.01..3; also the speed
  bool loop = false;
  AudioMixerGroup* outputAudioMixerGroup = nullptr;

  // Plays clip from its start, replacing what Play started before. One-shots keep playing.
  void Play();
  // Plays another clip over whatever plays (never loops); volumeScale multiplies volume.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
  // Stops Play's clip and every one-shot.
  void Stop();
  bool isPlaying() const;
  // Seconds into Play's clip; 0 when it is not playing.
  float time() const;

 protected:
  void OnDisable() override { Stop(); }

 private:
  friend class AudioSystem;
  struct Voice {
    VoiceId id;
    float scale;
  };
  VoiceId StartVoice(const std::shared_ptr<const AudioClip>& c, float scale, bool looping, bool oneShot);
  float GainFor(float scale) const;
  void Sync();
  void Detach() {
    system_ = nullptr;
    main_ = {0, 1.0f};
    oneShots_.clear();
  }

  AudioSystem* system_ = nullptr;  // set while it has voices
  Voice main_{0, 1.0f};
  std::vector<Voice> oneShots_;
};

}  // namespace host
