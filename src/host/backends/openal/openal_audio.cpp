// OpenAL Soft voices. An effect is one AL source playing one AL buffer per clip, made once the clip
// is decoded; a streamed clip (music) has a source of its own with a small queue of buffers.
//
// Threads: every call of the interface runs on the frame thread and returns at once. One worker
// thread of this backend does what waits on the disk: it decodes clips on their first play and keeps
// each stream's queue filled (decoding outside any lock; queueing under the stream's lock, which the
// frame thread takes only to stop the stream). The frame thread starts an effect whose clip is
// decoded at its next Tick. Streams started in the same frame start on the same sample, so the
// music's layers stay in step.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/audio.h"
#include "host/log.h"
#include "host/sound_file.h"
#include "host/strings.h"

namespace host {
namespace {

// Four buffers of 8192 frames: 0.74 s of music queued at 44.1 kHz, refilled every 20 ms.
constexpr int kStreamBuffers = 4;
constexpr int64_t kStreamChunkFrames = 8192;
constexpr auto kWorkerPeriod = std::chrono::milliseconds(20);

ALenum FormatOf(int channels) {
  return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

struct Stream {
  std::shared_ptr<const AudioClip> clip;
  ALuint source = 0;
  ALuint buffers[kStreamBuffers] = {};
  std::atomic<bool> loop{false};
  // Set by the worker when the clip has ended (or could not be read) and the queue has run dry.
  std::atomic<bool> finished{false};
  // Frames of the buffers already played and taken off the queue (for Time).
  std::atomic<int64_t> framesDone{0};

  // Why the stream could not be read; written by the worker before `finished`, logged by the frame
  // thread (the log is the frame thread's).
  std::string error;

  std::mutex mutex;        // the source's queue; held only around AL calls
  bool cancelled = false;  // under mutex: stopped by the frame thread, source and buffers deleted

  // The worker's own.
  std::unique_ptr<SoundFileReader> reader;
  std::vector<ALuint> free;
  std::map<ALuint, int64_t> queuedFrames;
  std::vector<int16_t> scratch;
  bool atEnd = false;
  bool started = false;
};

class OpenAlAudioBackend : public AudioBackend {
 public:
  ~OpenAlAudioBackend() override;
  // Logs nothing, so it may run on any thread: what is worth a log line goes into report.
  bool Open(std::string& report);

  std::string_view name() const override { return "openal"; }
  VoiceId Start(const VoiceStart& start) override;
  void Set(VoiceId voice, float gain, float pitch, bool loop) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) override;
  float Time(VoiceId voice) override;
  void Tick(float realDelta) override;
  double OutputSeconds() override;
  void Silence() override;

 private:
  struct Voice {
    ALuint source = 0;  // effects; a stream's source is in the stream
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<Stream> stream;
    bool waiting = false;  // for the worker to decode the clip
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer;
  };
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
  ALuint TakeSource();
  void ReleaseSource(ALuint source);
  VoiceId StartStream(const VoiceStart& start);
  void PlayDecoded(VoiceId id, Voice& v);

  // The worker.
  void WorkerMain();
  void StartStreams(const std::vector<std::shared_ptr<Stream>>& fresh);
  bool Fill(Stream& s, ALuint buffer);  // false when nothing was queued
  void Pump(Stream& s);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  LPALCGETINTEGER64VSOFT deviceClock_ = nullptr;  // ALC_SOFT_device_clock
  LPALCDEVICEPAUSESOFT pauseDevice_ = nullptr;    // ALC_SOFT_pause_device
  std::chrono::steady_clock::time_point opened_;
  std::map<VoiceId, Voice> voices_;
  std::vector<VoiceId> waiting_;
  std::map<const AudioClip*, Buffer> buffers_;
  std::vector<ALuint> freeSources_;
  std::vector<std::shared_ptr<Stream>> startedThisFrame_;
  std::set<const AudioClip*> reported_;  // clips whose decoding failure was logged
  VoiceId next_ = 1;

  std::thread worker_;
  std::mutex mutex_;  // guards the hand-over lists below
  std::condition_variable wake_;
  bool quit_ = false;
  bool silence_ = false;   // asked for: the worker pauses the device
  bool silenced_ = false;  // done
  // Seen by the worker between two reads, so closing does not wait for the music it was queueing.
  std::atomic<bool> closing_{false};
  std::vector<std::shared_ptr<const AudioClip>> toDecode_;
  std::vector<std::shared_ptr<Stream>> toStart_;
  std::vector<std::shared_ptr<Stream>> streams_;  // the worker's; only it touches the list
};

bool OpenAlAudioBackend::Open(std::string& report) {
  device_ = alcOpenDevice(nullptr);
  bool silent = !device_;
  if (!device_) device_ = alcOpenDevice("No Output");
  // No effect sends: the game uses no effects, and each of the context's voices would keep room
  // for them (0.8 MB in all).
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  if (device_) context_ = alcCreateContext(device_, attributes);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    // Mixing for nobody would cost the frame time: the null output keeps the game's timing instead.
    report = "Audio: no sound device; the game plays on silently";
    return false;
  }
  if (silent) {
    report = "Audio: no sound device; the game plays on silently";
  } else {
    const ALCchar* deviceName = alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER);
    report = Format("Audio: OpenAL plays on \"{0}\"", {deviceName ? deviceName : "?"});
  }
  if (alcIsExtensionPresent(device_, "ALC_SOFT_device_clock"))
    deviceClock_ =
        reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device_, "alcGetInteger64vSOFT"));
  if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device"))
    pauseDevice_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
  opened_ = std::chrono::steady_clock::now();
  worker_ = std::thread([this] { WorkerMain(); });
  return true;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  if (worker_.joinable()) {
    closing_ = true;
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }
  if (context_) {
    while (!voices_.empty()) Stop(voices_.begin()->first);
    if (!freeSources_.empty())
      alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

void OpenAlAudioBackend::Silence() {
  closing_ = true;
  {
    std::lock_guard lock(mutex_);
    silence_ = true;
  }
  wake_.notify_all();
}

double OpenAlAudioBackend::OutputSeconds() {
  if (deviceClock_) {
    ALCint64SOFT ns = 0;
    deviceClock_(device_, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
    return static_cast<double>(ns) * 1e-9;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
}

// ---- effects ----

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
  const std::vector<int16_t>& samples = clip->samples();  // decoded already: returns at once
  alBufferData(buffer, FormatOf(clip->channels()), samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->frequency());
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
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // no 3D placement: every sound is "here"
  alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
  return s;
}

void OpenAlAudioBackend::ReleaseSource(ALuint source) {
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  freeSources_.push_back(source);
}

VoiceId OpenAlAudioBackend::Start(const VoiceStart& start) {
  if (!start.clip) return 0;
  alGetError();
  if (start.clip->streamed()) return StartStream(start);
  ALuint source = TakeSource();
  if (!source) {
    Log::Error(Format("Audio: no OpenAL voice for {0} ({1} playing)",
                      {start.clip->name(), std::to_string(voices_.size())}));
    return 0;
  }
  alSourcef(source, AL_GAIN, start.gain);
  alSourcef(source, AL_PITCH, start.pitch);
  alSourcei(source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
  VoiceId id = next_++;
  Voice& v = voices_[id];
  v.source = source;
  v.clip = start.clip;
  if (start.clip->decodeDone()) {
    PlayDecoded(id, v);
    if (!voices_.count(id)) return 0;
  } else {
    v.waiting = true;
    waiting_.push_back(id);
    {
      std::lock_guard lock(mutex_);
      toDecode_.push_back(start.clip);
    }
    wake_.notify_one();
  }
  return id;
}

// Plays a voice whose clip is decoded, or ends it when the clip could not be.
void OpenAlAudioBackend::PlayDecoded(VoiceId id, Voice& v) {
  v.waiting = false;
  alGetError();
  const bool decoded = v.clip->Decode();
  if (!decoded && reported_.insert(v.clip.get()).second) Log::Error("Audio: " + v.clip->decodeError());
  ALuint buffer = decoded ? BufferFor(v.clip) : 0;
  if (buffer) {
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(v.source);
  }
  if (ALenum err = alGetError(); !buffer || err != AL_NO_ERROR) {
    if (buffer) Log::Error(Format("Audio: OpenAL cannot play {0}: {1}", {v.clip->name(), alGetString(err)}));
    ReleaseSource(v.source);
    voices_.erase(id);
  }
}

VoiceId OpenAlAudioBackend::StartStream(const VoiceStart& start) {
  auto s = std::make_shared<Stream>();
  s->clip = start.clip;
  alGenSources(1, &s->source);
  alGenBuffers(kStreamBuffers, s->buffers);
  if (alGetError() != AL_NO_ERROR) {
    Log::Error(Format("Audio: no OpenAL voice to stream {0}", {start.clip->name()}));
    if (s->source) alDeleteSources(1, &s->source);
    return 0;
  }
  alSourcei(s->source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(s->source, AL_GAIN, start.gain);
  alSourcef(s->source, AL_PITCH, start.pitch);
  alSourcei(s->source, AL_LOOPING, AL_FALSE);  // the queue loops by rewinding the file instead
  s->loop = start.loop;
  startedThisFrame_.push_back(s);
  VoiceId id = next_++;
  voices_[id] = Voice{0, start.clip, std::move(s), false};
  return id;
}

void OpenAlAudioBackend::Set(VoiceId voice, float gain, float pitch, bool loop) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (Stream* s = it->second.stream.get()) {
    alSourcef(s->source, AL_GAIN, gain);
    alSourcef(s->source, AL_PITCH, pitch);
    s->loop = loop;
    return;
  }
  alSourcef(it->second.source, AL_GAIN, gain);
  alSourcef(it->second.source, AL_PITCH, pitch);
  alSourcei(it->second.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (Stream* s = it->second.stream.get()) {
    if (s->finished && !s->error.empty()) Log::Error("Audio: cannot stream " + s->error);
    // The worker checks `cancelled` under the same lock before it touches the source again.
    std::lock_guard lock(s->mutex);
    s->cancelled = true;
    alSourceStop(s->source);
    alSourcei(s->source, AL_BUFFER, 0);
    alDeleteSources(1, &s->source);
    alDeleteBuffers(kStreamBuffers, s->buffers);
    std::erase(startedThisFrame_, it->second.stream);
  } else {
    ReleaseSource(it->second.source);
    if (it->second.waiting) std::erase(waiting_, voice);
  }
  voices_.erase(it);
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  if (it->second.stream) return !it->second.stream->finished;
  if (it->second.waiting) return true;
  ALint state = AL_STOPPED;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

float OpenAlAudioBackend::Time(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.waiting) return 0.0f;
  if (Stream* s = it->second.stream.get()) {
    ALint offset = 0;
    alGetSourcei(s->source, AL_SAMPLE_OFFSET, &offset);
    int64_t frames = std::max<int64_t>(1, s->clip->frames());
    return static_cast<float>(static_cast<double>((s->framesDone + offset) % frames) / s->clip->frequency());
  }
  ALfloat seconds = 0.0f;
  alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlAudioBackend::Tick(float) {
  for (size_t i = 0; i < waiting_.size();) {
    auto it = voices_.find(waiting_[i]);
    if (it != voices_.end() && it->second.clip->decodeDone()) {
      VoiceId id = waiting_[i];
      waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
      PlayDecoded(id, it->second);
    } else {
      ++i;
    }
  }
  if (!startedThisFrame_.empty()) {
    {
      std::lock_guard lock(mutex_);
      toStart_.insert(toStart_.end(), startedThisFrame_.begin(), startedThisFrame_.end());
    }
    startedThisFrame_.clear();
    wake_.notify_one();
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

// ---- the worker ----

void OpenAlAudioBackend::WorkerMain() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    wake_.wait_for(lock, kWorkerPeriod, [this] {
      return quit_ || (silence_ && !silenced_) || !toDecode_.empty() || !toStart_.empty();
    });
    if (quit_) break;
    if (silence_ && !silenced_) {
      // On this thread, so the frame thread goes on putting the game away meanwhile.
      lock.unlock();
      if (pauseDevice_) pauseDevice_(device_);
      lock.lock();
      silenced_ = true;
      continue;
    }
    std::vector<std::shared_ptr<const AudioClip>> decode;
    decode.swap(toDecode_);
    std::vector<std::shared_ptr<Stream>> fresh;
    fresh.swap(toStart_);
    lock.unlock();
    for (const auto& clip : decode)
      if (!closing_) clip->Decode();
    if (!fresh.empty()) StartStreams(fresh);
    for (const auto& s : streams_) Pump(*s);
    std::erase_if(streams_, [](const std::shared_ptr<Stream>& s) {
      std::lock_guard l(s->mutex);
      return s->cancelled || s->finished;
    });
    streams_.insert(streams_.end(), fresh.begin(), fresh.end());
    lock.lock();
  }
}

bool OpenAlAudioBackend::Fill(Stream& s, ALuint buffer) {
  const int channels = s.clip->channels();
  s.scratch.resize(static_cast<size_t>(kStreamChunkFrames) * channels);
  int64_t got = 0;
  bool rewound = false;
  while (got < kStreamChunkFrames && !s.atEnd && !closing_) {
    int64_t n = s.reader->Read(s.scratch.data() + got * channels, kStreamChunkFrames - got);
    if (n > 0) {
      got += n;
      rewound = false;
    } else if (s.loop && !rewound && s.reader->Rewind()) {
      rewound = true;  // a second empty read right after rewinding means the file is empty
    } else {
      s.atEnd = true;
    }
  }
  if (got == 0) return false;
  std::lock_guard lock(s.mutex);
  if (s.cancelled) return false;
  alBufferData(buffer, FormatOf(channels), s.scratch.data(), static_cast<ALsizei>(got * channels * 2),
               s.clip->frequency());
  alSourceQueueBuffers(s.source, 1, &buffer);
  s.queuedFrames[buffer] = got;
  return true;
}

void OpenAlAudioBackend::StartStreams(const std::vector<std::shared_ptr<Stream>>& fresh) {
  for (const auto& s : fresh) {
    s->reader = s->clip->OpenReader(s->error);
    if (!s->reader) {
      s->finished = true;
      continue;
    }
    for (ALuint b : s->buffers)
      if (closing_ || !Fill(*s, b)) s->free.push_back(b);
  }
  if (closing_) return;
  // Lock all, in list order (the frame thread holds at most one stream lock at a time), then start
  // together.
  std::vector<std::unique_lock<std::mutex>> locks;
  std::vector<ALuint> sources;
  for (const auto& s : fresh) {
    locks.emplace_back(s->mutex);
    if (!s->cancelled && !s->finished) {
      sources.push_back(s->source);
      s->started = true;
    }
  }
  if (!sources.empty()) alSourcePlayv(static_cast<ALsizei>(sources.size()), sources.data());
}

void OpenAlAudioBackend::Pump(Stream& s) {
  {
    std::lock_guard lock(s.mutex);
    if (s.cancelled) return;
    ALint processed = 0;
    alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(s.source, 1, &b);
      s.framesDone += s.queuedFrames[b];
      s.queuedFrames.erase(b);
      s.free.push_back(b);
    }
  }
  while (!s.free.empty() && !s.atEnd && !closing_) {
    if (!Fill(s, s.free.back())) break;
    s.free.pop_back();
  }
  std::lock_guard lock(s.mutex);
  if (s.cancelled) return;
  ALint state = AL_STOPPED, queued = 0;
  alGetSourcei(s.source, AL_SOURCE_STATE, &state);
  alGetSourcei(s.source, AL_BUFFERS_QUEUED, &queued);
  if (state != AL_PLAYING && queued > 0) {
    alSourcePlay(s.source);  // it ran dry (the worker was held up) and has data again
  } else if (state != AL_PLAYING && queued == 0 && s.atEnd) {
    s.finished = true;
  }
}

}  // namespace

namespace {

// The backend and its log line, made on any thread.
std::pair<std::unique_ptr<AudioBackend>, std::string> OpenOpenAl() {
  auto backend = std::make_unique<OpenAlAudioBackend>();
  std::string report;
  if (backend->Open(report)) return {std::move(backend), std::move(report)};
  backend.reset();  // closes what did open before the null backend is made
  return {CreateNullAudioBackend(), std::move(report)};
}

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlAudioBackend() {
  auto [backend, report] = OpenOpenAl();
  Log::Info(report);
  return std::move(backend);
}

AudioBackendOpening::AudioBackendOpening(std::future<Opened> opened) : opened_(std::move(opened)) {}

AudioBackendOpening::~AudioBackendOpening() {
  if (opened_.valid()) opened_.wait();  // a backend nobody took is closed on this thread
}

std::unique_ptr<AudioBackend> AudioBackendOpening::Take() {
  if (!opened_.valid()) return nullptr;
  auto [backend, report] = opened_.get();
  Log::Info(report);
  return std::move(backend);
}

AudioBackendOpening OpenOpenAlAudioBackendMeanwhile() {
  return AudioBackendOpening(std::async(std::launch::async, OpenOpenAl));
}

}  // namespace host
