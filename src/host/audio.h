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
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/frame_hook.h"
#include "host/scene.h"

namespace host {

// Sound data: interleaved 16-bit samples. A clip loaded from a file reads only the header at first;
// its samples are decoded on first use (Decode, by the audio backend's thread), or never held at all
// when it streams (music: the backend reads it in chunks while it plays).
class AudioClip {
 public:
  enum class Loading { OnFirstUse, Stream };

  // A WAV/OGG/FLAC file by path relative to the assets folder (host::AssetPath); null and an error line
  // when it cannot be read, holds no mono or stereo sound, or the path leaves the folder.
  static std::shared_ptr<const AudioClip> Load(std::string_view assetPath,
                                               Loading loading = Loading::OnFirstUse);
  static std::shared_ptr<const AudioClip> LoadFile(const std::string& path,
                                                   Loading loading = Loading::OnFirstUse);
  // Samples made in memory (tests, generated sounds). channels is 1 or 2.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                      std::vector<int16_t> samples);

  const std::string& name() const { return name_; }
  // The file it came from; empty for samples made in memory.
  const std::string& path() const { return path_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int64_t frames() const { return frames_; }
  // Seconds.
  float length() const;
  bool streamed() const { return loading_ == Loading::Stream && !path_.empty(); }

  // Reads the whole file once (later calls return at once); false when the file has gone bad since
  // it was opened (decodeError says why). Blocks on disk and logs nothing: any thread may call it,
  // and the audio backend's own thread does.
  bool Decode() const;
  // Decode has finished (with samples or failed); never blocks.
  bool decodeDone() const { return state_.load(std::memory_order_acquire) != kPending; }
  // Why Decode failed; read it only once decodeDone().
  const std::string& decodeError() const { return decodeError_; }
  // The samples, decoding first if that has not happened yet (see Decode); an error line when the
  // file cannot be decoded.
  const std::vector<int16_t>& samples() const;
  // A reader from the first frame, for streaming; null with the reason in error. Logs nothing.
  std::unique_ptr<class SoundFileReader> OpenReader(std::string& error) const;

  AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

 private:
  enum : int { kPending, kDecoded, kFailed };
  std::string name_;
  std::string path_;
  Loading loading_ = Loading::OnFirstUse;
  int channels_ = 1;
  int frequency_ = 44100;
  int64_t frames_ = 0;
  mutable std::once_flag decodeOnce_;
  mutable std::atomic<int> state_{kPending};
  mutable std::vector<int16_t> samples_;
  mutable std::string decodeError_;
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

// The platform's mixer: one voice per playing clip. Every call comes from the frame thread and
// returns at once: a backend that must read a file (a clip decoded on first use, a streamed clip)
// does it on a thread of its own and starts the voice when the data is there. The contract of each
// call, and what the null backend does, are in docs/backends.md.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  // 0 when no voice could be had. A voice that waits for its data counts as playing.
  virtual VoiceId Start(const VoiceStart& start) = 0;
  virtual void Set(VoiceId voice, float gain, float pitch, bool loop) = 0;
  // Ends the voice and forgets it (also one that ended by itself).
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) = 0;
  // Seconds into the clip.
  virtual float Time(VoiceId voice) = 0;
  // Once per frame before the sources sync; realDelta in seconds.
  virtual void Tick(float realDelta) { (void)realDelta; }
  // Seconds of sound the output has produced since it opened (the device's clock): where in a
  // recording a voice started now begins.
  virtual double OutputSeconds() = 0;
  // The run is over and nothing more is to be heard: the output begins to stop for good, and this
  // returns at once. A mixer must first end the period it is in (some milliseconds); closing the
  // backend later waits only for what is left of that.
  virtual void Silence() {}
};

// OpenAL Soft on the default device. With no sound device: OpenAL's "No Output" where its null
// driver is enabled, else the null backend; either way after one log line.
std::unique_ptr<AudioBackend> CreateOpenAlAudioBackend();

// The same backend opened on a thread of its own, for the milliseconds OpenAL takes to open the
// device and set up its mixer: the game goes on starting meanwhile. Take waits for it and writes the
// log line on the calling thread; an opening nobody takes is waited for and closed.
//
//   host::AudioBackendOpening opening = host::OpenOpenAlAudioBackendMeanwhile();
//   ...                                            // the data folder, the window
//   host::AudioSystem audio(opening.Take());
class AudioBackendOpening {
 public:
  using Opened = std::pair<std::unique_ptr<AudioBackend>, std::string>;
  explicit AudioBackendOpening(std::future<Opened> opened);
  AudioBackendOpening(AudioBackendOpening&&) = default;
  ~AudioBackendOpening();
  // The backend, once; null after that.
  std::unique_ptr<AudioBackend> Take();

 private:
  std::future<Opened> opened_;
};
AudioBackendOpening OpenOpenAlAudioBackendMeanwhile();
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

  // Told of every voice a source starts, with the output's clock at that moment (a sound log).
  std::function<void(const VoiceStart& start, double outputSeconds)> onVoiceStart;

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
