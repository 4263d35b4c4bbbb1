/*
 * Builds clips from sound files or sample buffers, works out mixer gains and keeps the backend's
 * voices in step with the sources. A source joins the current system when it first starts a voice.
 * From then on the system's frame hook ticks the backend and syncs the source, which sends its
 * gain, pitch and loop setting to running voices and releases finished ones. Voice id 0 stands for
 * no voice throughout.
 */
#include "host/audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "host/log.h"
#include "host/render.h"
#include "host/sound_file.h"
#include "host/strings.h"
#include "host/time.h"

namespace host {

// ---- clips ----

float AudioClip::length() const {
  // Divides in double because a float cannot hold every whole number above 16777216, a frame count
  // reached after about six minutes at 44100 Hz.
  return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames()) / frequency_) : 0.0f;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view assetPath, Loading loading) {
  std::string path = AssetPath(assetPath);
  if (path.empty()) {
    Log::Error(Format("Audio: \"{0}\" is not a path inside the assets folder", {assetPath}));
    return nullptr;
  }
  return LoadFile(path, loading);
}

// Takes only the format and frame count from the file; the samples wait for Decode. OpenReader
// later compares the file with the channels and rate stored here.
std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::string& path, Loading loading) {
  std::string error;
  std::unique_ptr<SoundFileReader> file = OpenSoundFile(path, error);
  if (!file) {
    Log::Error(Format("Audio: cannot read the sound file {0}: {1}", {path, error}));
    return nullptr;
  }
  const SoundFileInfo& info = file->info();
  if (info.channels < 1 || info.channels > 2 || info.frequency <= 0 || info.frames <= 0) {
    Log::Error(Format("Audio: {0} has {1} channels at {2} Hz; clips are mono or stereo and not empty",
                      {path, std::to_string(info.channels), std::to_string(info.frequency)}));
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::filesystem::path(path).stem().string();
  clip->path_ = path;
  clip->loading_ = loading;
  clip->channels_ = info.channels;
  clip->frequency_ = info.frequency;
  clip->frames_ = info.frames;
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                        std::vector<int16_t> samples) {
  if (channels < 1 || channels > 2 || frequency <= 0) {
    Log::Error(Format("Audio: clip {0} needs 1 or 2 channels and a positive rate", {name}));
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->samples_ = std::move(samples);
  // Drops an incomplete last frame: 7 stereo samples become 6, which makes 3 frames.
  clip->samples_.resize(clip->samples_.size() - clip->samples_.size() % channels);
  clip->frames_ = static_cast<int64_t>(clip->samples_.size()) / channels;
  // With the state already decoded, Decode returns at once and does not look for a file, which
  // this clip does not have.
  clip->state_.store(kDecoded, std::memory_order_release);
  return clip;
}

std::unique_ptr<SoundFileReader> AudioClip::OpenReader(std::string& error) const {
  if (path_.empty()) {
    error = name_ + " was made in memory and has no file";
    return nullptr;
  }
  std::string why;
  std::unique_ptr<SoundFileReader> file = OpenSoundFile(path_, why);
  if (!file) {
    error = Format("cannot read the sound file {0}: {1}", {path_, why});
  } else if (file->info().channels != channels_ || file->info().frequency != frequency_) {
    // The file may have been replaced since loading. Buffers are sized from the stored channel
    // count, so another format is refused rather than read into them.
    error = Format("{0} changed since it was loaded", {path_});
    file.reset();
  }
  return file;
}

bool AudioClip::Decode() const {
  // Concurrent callers wait for the first one to finish. The outcome is final either way: a failed
  // clip is not tried again.
  std::call_once(decodeOnce_, [this] {
    if (state_.load(std::memory_order_acquire) != kPending) return;
    std::vector<int16_t> samples;
    std::string error;
    if (std::unique_ptr<SoundFileReader> file = OpenReader(error)) {
      samples.resize(static_cast<size_t>(frames_) * channels_);
      int64_t read = 0;
      while (read < frames_) {
        // A read may return fewer frames than asked for, so it repeats until the end. Positions
        // count samples, not frames: in stereo, frame 100 starts at sample 200.
        int64_t n = file->Read(samples.data() + read * channels_, frames_ - read);
        if (n <= 0) break;
        read += n;
      }
      samples.resize(static_cast<size_t>(read) * channels_);
      if (read == 0) error = Format("{0} holds no readable samples", {path_});
    }
    samples_ = std::move(samples);
    decodeError_ = std::move(error);
    // Stored last and with release order, so a thread that sees the decoded state also sees the
    // finished samples_.
    state_.store(samples_.empty() ? kFailed : kDecoded, std::memory_order_release);
  });
  return state_.load(std::memory_order_acquire) == kDecoded;
}

const std::vector<int16_t>& AudioClip::samples() const {
  // After a failure the caller gets an empty list, and the saved reason is logged on each call.
  if (!Decode()) Log::Error("Audio: " + decodeError_);
  return samples_;
}

// ---- mixer ----

float DbToGain(float dB) {
  if (!(dB > kSilentDb)) return 0.0f;  // NaN too
  // 20 dB gives a gain of 10, and so does anything above it.
  return std::pow(10.0f, std::min(dB, 20.0f) / 20.0f);
}

float AudioMixerGroup::EffectiveGain() const {
  // Gains multiply up the parent chain: 0.5 in a group whose parent has 0.5 gives 0.25, and a
  // silent parent silences everything below it.
  float gain = DbToGain(volumeDb_);
  for (const AudioMixerGroup* p = parent_; p; p = p->parent_) gain *= DbToGain(p->volumeDb_);
  return gain;
}

AudioMixer::AudioMixer() {
  // Master comes first because the other two groups take groups_[0] as their parent. The groups
  // are held by pointer, so that address stays valid while the list grows.
  groups_.push_back(std::make_unique<AudioMixerGroup>(this, "Master", nullptr));
  AudioMixerGroup* master = groups_[0].get();
  groups_.push_back(std::make_unique<AudioMixerGroup>(this, "music", master));
  groups_.push_back(std::make_unique<AudioMixerGroup>(this, "sfx", master));
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) {
  for (auto& g : groups_)
    if (g->name_ == name) return g.get();
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float dB) {
  AudioMixerGroup* g = FindGroup(name);
  // NaN has to be turned away here, since clamp would not bring it into range.
  if (!g || std::isnan(dB)) {
    Log::Error(Format("Audio: the mixer has no parameter \"{0}\" (or the value is not a number)", {name}));
    return false;
  }
  g->volumeDb_ = std::clamp(dB, kSilentDb, 20.0f);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& dB) const {
  for (auto& g : groups_) {
    if (g->name_ == name) {
      dB = g->volumeDb_;
      return true;
    }
  }
  return false;
}

// ---- system ----

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : CreateNullAudioBackend()),
      hook_(FramePhase::RenderWorld, [this] { Sync(Time::unscaledDeltaTime); }) {
  current_ = this;
  hook_.Attach();
}

AudioSystem::~AudioSystem() {
  hook_.Detach();
  for (AudioSource* s : sources_) {
    // Stop reaches the backend through the source's link to this system, so it has to run before
    // the source is detached.
    s->Stop();
    s->Detach();
  }
  sources_.clear();
  // A newer system may have become current in the meantime and must stay so.
  if (current_ == this) current_ = nullptr;
}

void AudioSystem::Register(AudioSource* source) {
  hook_.Attach();
  // Listed once, so a source is synced once per frame.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  std::erase(sources_, source);
}

void AudioSystem::Sync(float realDelta) {
  // The backend moves on first, so the sources then check their voices against its state for this
  // frame.
  backend_->Tick(realDelta);
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Sync();
}

// ---- sources ----

AudioSource::~AudioSource() {
  Stop();
  if (system_) system_->Unregister(this);
}

float AudioSource::GainFor(float scale) const {
  // volume is held to 0..1 but scale has only a lower bound: volume 0.5 with scale 3 gives 1.5
  // before the mixer group is applied.
  float gain = std::clamp(volume, 0.0f, 1.0f) * std::max(scale, 0.0f);
  if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->EffectiveGain();
  return gain;
}

VoiceId AudioSource::StartVoice(const std::shared_ptr<const AudioClip>& c, float scale, bool looping,
                                bool oneShot) {
  AudioSystem* sys = AudioSystem::Current();
  if (!sys || !c || c->frames() == 0) return 0;
  // Attaches on first use, or again when another system has become current; leaving the old list
  // first keeps two systems from syncing the same source.
  if (system_ != sys) {
    if (system_) system_->Unregister(this);
    system_ = sys;
    sys->Register(this);
  }
  VoiceStart start;
  start.clip = c;
  start.group = outputAudioMixerGroup ? outputAudioMixerGroup->name() : std::string();
  // volume leaves the mixer out, while gain below includes the group and its parents.
  start.volume = std::clamp(volume, 0.0f, 1.0f) * std::max(scale, 0.0f);
  start.gain = GainFor(scale);
  start.pitch = std::clamp(pitch, 0.01f, 3.0f);
  start.loop = looping;
  start.oneShot = oneShot;
  VoiceId id = sys->backend().Start(start);
  if (id && sys->onVoiceStart) sys->onVoiceStart(start, sys->backend().OutputSeconds());
  return id;
}

void AudioSource::Play() {
  if (system_ && main_.id) system_->backend().Stop(main_.id);
  // Cleared before the active check, so Play on a disabled source still ends the old main voice.
  // One-shots already running are not touched.
  main_ = {0, 1.0f};
  if (!isActiveAndEnabled()) return;
  main_.id = StartVoice(clip, 1.0f, loop, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) return;
  // The scale is kept with the id because Sync recomputes the gain from it every frame.
  if (VoiceId id = StartVoice(oneShot, volumeScale, false, true)) oneShots_.push_back({id, volumeScale});
}

void AudioSource::Stop() {
  if (!system_) return;
  if (main_.id) system_->backend().Stop(main_.id);
  for (const Voice& v : oneShots_) system_->backend().Stop(v.id);
  main_ = {0, 1.0f};
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  if (!system_) return false;
  if (main_.id && system_->backend().IsPlaying(main_.id)) return true;
  for (const Voice& v : oneShots_)
    if (system_->backend().IsPlaying(v.id)) return true;
  return false;
}

float AudioSource::time() const {
  if (!system_ || !main_.id) return 0.0f;
  return system_->backend().Time(main_.id);
}

void AudioSource::Sync() {
  AudioBackend& backend = system_->backend();
  float p = std::clamp(pitch, 0.01f, 3.0f);
  if (main_.id) {
    if (backend.IsPlaying(main_.id)) {
      // Sent every frame, so changes to volume, pitch, loop or the mixer reach a voice that is
      // already playing.
      backend.Set(main_.id, GainFor(1.0f), p, loop);
    } else {
      backend.Stop(main_.id);
      // Clearing the id of a finished voice makes time() return 0 again.
      main_ = {0, 1.0f};
    }
  }
  // Finished one-shots are released in the backend and dropped from the list in one pass; the
  // others get fresh gain and pitch and never loop.
  std::erase_if(oneShots_, [&](const Voice& v) {
    if (!backend.IsPlaying(v.id)) {
      backend.Stop(v.id);
      return true;
    }
    backend.Set(v.id, GainFor(v.scale), p, false);
    return false;
  });
}

}  // namespace host
