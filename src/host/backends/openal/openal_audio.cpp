// OpenAL Soft voices: one AL source per playing clip, one AL buffer per clip (made on first play,
// deleted once the clip is gone).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "host/audio.h"
#include "host/log.h"
#include "host/strings.h"

namespace host {
namespace {

constexpr ALCint kLoopbackRate = 44100;

class OpenAlAudioBackend : public AudioBackend {
 public:
  ~OpenAlAudioBackend() override;
  bool Open();

  std::string_view name() const override { return "openal"; }
  VoiceId Start(const VoiceStart& start) override;
  void Set(VoiceId voice, float gain, float pitch, bool loop) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) override;
  float Time(VoiceId voice) override;
  void Tick(float realDelta) override;

 private:
  struct Voice {
    ALuint source;
    std::shared_ptr<const AudioClip> clip;  // keeps the buffer attached to the source valid
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer;
  };
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
  ALuint TakeSource();
  bool OpenLoopback();

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;  // set for a loopback device
  std::vector<int16_t> scratch_;
  std::map<VoiceId, Voice> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
  std::vector<ALuint> freeSources_;
  VoiceId next_ = 1;
};

bool OpenAlAudioBackend::OpenLoopback() {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  renderSamples_ =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !renderSamples_) return false;
  device_ = open(nullptr);
  if (!device_) return false;
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_SHORT_SOFT,
                          ALC_FREQUENCY,
                          kLoopbackRate,
                          0};
  context_ = alcCreateContext(device_, attrs);
  return context_ != nullptr;
}

bool OpenAlAudioBackend::Open() {
  std::string opened;
  device_ = alcOpenDevice(nullptr);
  if (!device_) device_ = alcOpenDevice("No Output");
  if (device_) {
    const ALCchar* deviceName = alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER);
    opened = Format("\"{0}\"", {deviceName ? deviceName : "?"});
    context_ = alcCreateContext(device_, nullptr);
  } else if (OpenLoopback()) {
    opened = "a loopback device (no sound card: nothing is heard)";
  }
  if (!context_ || !alcMakeContextCurrent(context_)) {
    Log::Error("Audio: OpenAL could not open a device; the game runs without sound");
    return false;
  }
  Log::Info(Format("Audio: OpenAL plays on {0}", {opened}));
  return true;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  if (context_) {
    for (auto& [id, v] : voices_) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      freeSources_.push_back(v.source);
    }
    voices_.clear();
    if (!freeSources_.empty())
      alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

ALuint OpenAlAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (it->second.clip.lock() == clip) return it->second.buffer;
    alDeleteBuffers(1, &it->second.buffer);  // an old clip at the same address
    buffers_.erase(it);
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer, format, clip->samples().data(),
               static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t)), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_[clip.get()] = {clip, buffer};
  return buffer;
}

ALuint OpenAlAudioBackend::TakeSource() {
  if (!freeSources_.empty()) {
    ALuint s = freeSources_.back();
    freeSources_.pop_back();
    return s;
  }
  ALuint s = 0;
  alGenSources(1, &s);
  return alGetError() == AL_NO_ERROR ? s : 0;
}

VoiceId OpenAlAudioBackend::Start(const VoiceStart& start) {
  if (!start.clip) return 0;
  alGetError();
  ALuint buffer = BufferFor(start.clip);
  ALuint source = buffer ? TakeSource() : 0;
  if (!source) {
    Log::Error(Format("Audio: no OpenAL voice for {0} ({1} playing)",
                      {start.clip->name(), std::to_string(voices_.size())}));
    return 0;
  }
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // no 3D placement: every sound is "here"
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, start.gain);
  alSourcef(source, AL_PITCH, start.pitch);
  alSourcei(source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
  if (ALenum err = alGetError(); err != AL_NO_ERROR) {
    Log::Error(Format("Audio: OpenAL cannot play {0}: {1}", {start.clip->name(), alGetString(err)}));
    alSourcei(source, AL_BUFFER, 0);
    freeSources_.push_back(source);
    return 0;
  }
  VoiceId id = next_++;
  voices_[id] = {source, start.clip};
  return id;
}

void OpenAlAudioBackend::Set(VoiceId voice, float gain, float pitch, bool loop) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourcef(it->second.source, AL_GAIN, gain);
  alSourcef(it->second.source, AL_PITCH, pitch);
  alSourcei(it->second.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  alSourcei(it->second.source, AL_BUFFER, 0);
  freeSources_.push_back(it->second.source);
  voices_.erase(it);
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

float OpenAlAudioBackend::Time(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0.0f;
  ALfloat seconds = 0.0f;
  alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlAudioBackend::Tick(float realDelta) {
  if (renderSamples_) {
    // A loopback device only moves forward when asked to mix.
    auto frames = static_cast<ALCsizei>(std::clamp(realDelta, 0.0f, 1.0f) * kLoopbackRate);
    scratch_.resize(static_cast<size_t>(frames) * 2);
    if (frames > 0) renderSamples_(device_, scratch_.data(), frames);
  }
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlAudioBackend() {
  auto backend = std::make_unique<OpenAlAudioBackend>();
  if (backend->Open()) return backend;
  return CreateNullAudioBackend();
}

}  // namespace host
