/*
 * Checks sound from the mixer's decibels up to playback on a device. The AudioWorld tests drive
 * sources against a null backend that records events and moves its voices by the frame loop's
 * simulated time, so positions can be checked exactly. The OpenAlAudio tests play through OpenAL,
 * which runs in real time, so where they wait for a sound they poll with a time limit. Clips come
 * from Tone, in memory, or from WriteWav, as files in a temporary folder, and the game's own
 * sounds are loaded once to see that they decode.
 */
#include "host/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "host/backends/null/null_audio.h"
#include "host/frame_loop.h"
#include "host/log.h"
#include "host/scene.h"
#include "host/time.h"
#include "temp_folder.h"
#include "test_world.h"

namespace fs = std::filesystem;
using host::AudioClip;
using host::AudioSource;
using host::AudioSystem;
using host::NullAudioBackend;
using host::NullAudioEvent;
using Kind = host::NullAudioEvent::Kind;

namespace {

// A clip of `frames` frames of a quiet square wave.
std::shared_ptr<const AudioClip> Tone(const char* name, int frames, int rate = 1000, int channels = 1) {
  // Samples are interleaved, so the buffer holds frames times channels. At the default rate of
  // 1000 one frame lasts a millisecond: 500 frames are 0.5 s.
  std::vector<int16_t> s(static_cast<size_t>(frames) * channels);
  // The sign flips every 10 samples, counted across channels.
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 10) % 2 ? 3000 : -3000;
  return AudioClip::FromSamples(name, channels, rate, std::move(s));
}

// Puts out the lowest byte first whatever the byte order of the machine: 44100, which is 0xAC44,
// written in 2 bytes becomes 44 AC.
void WriteLe(std::ofstream& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A canonical 16-bit PCM WAV file, written by hand so the test does not trust the decoder it checks.
void WriteWav(const fs::path& path, int channels, int rate, int frames) {
  std::ofstream out(path, std::ios::binary);
  // Two bytes for each sample: 22050 mono frames take 44100 bytes.
  uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so it is the other 36 bytes of the 44-byte
  // header plus the data.
  WriteLe(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  // From here the format chunk in its fixed order: chunk size, 1 for PCM, channels, rate, bytes
  // per second, bytes per frame, bits per sample. A decoder finds these by position, so neither
  // their order nor their widths may change.
  WriteLe(out, 16, 4);
  WriteLe(out, 1, 2);
  WriteLe(out, channels, 2);
  WriteLe(out, rate, 4);
  WriteLe(out, rate * channels * 2, 4);
  WriteLe(out, channels * 2, 2);
  WriteLe(out, 16, 2);
  out.write("data", 4);
  WriteLe(out, dataBytes, 4);
  // The samples climb from -100 to 99 and start over every 200, so a test can tell what a given
  // index must hold: sample 1 is -99.
  for (int i = 0; i < frames * channels; ++i)
    WriteLe(out, static_cast<uint16_t>(static_cast<int16_t>(i % 200 - 100)), 2);
}

// The order of the members matters. The scene and loop references need the world, and the null
// backend can be looked up only after the audio system has been given one. In destruction the
// audio system goes before the world.
class AudioWorld : public ::testing::Test {
 protected:
  TestWorld world;
  host::Scene& scene = world.scene();
  host::FrameLoop& loop = world.loop();
  AudioSystem audio{host::CreateNullAudioBackend()};
  NullAudioBackend& null = *NullAudioBackend::Current();

  AudioSource* MakeSource(const char* group) {
    auto* src = scene.CreateObject("speaker")->AddComponent<AudioSource>();
    src->outputAudioMixerGroup = audio.mixer().FindGroup(group);
    return src;
  }
};

}  // namespace

TEST(AudioMixer, DecibelsToGain) {
  // The gain is 10 to the power dB / 20, so -20 dB gives 0.1. At -80 dB that formula would give
  // 0.0001, which the tolerance of 0.001 lets through; the exact comparison after the loop is what
  // proves the cut to zero.
  struct Case {
    float dB, gain;
  } cases[] = {{0.0f, 1.0f},   {-6.0f, 0.501f}, {-20.0f, 0.1f}, {-40.0f, 0.01f},
               {-80.0f, 0.0f}, {-120.0f, 0.0f}, {6.0f, 1.995f}};
  for (const Case& c : cases) EXPECT_NEAR(host::DbToGain(c.dB), c.gain, 0.001f) << c.dB << " dB";
  EXPECT_EQ(host::DbToGain(-80.0f), 0.0f);  // exactly silent, not nearly
}

TEST(AudioMixer, ParametersByNameClampAndRefuseUnknownNames) {
  host::AudioMixer mixer;
  host::LogCapture log;
  // Starts at a value other than the expected 0, so a GetFloat that returned true without writing
  // would be caught.
  float dB = 1.0f;
  EXPECT_TRUE(mixer.GetFloat("sfx", dB));
  EXPECT_EQ(dB, 0.0f);
  EXPECT_TRUE(mixer.SetFloat("music", -12.5f));
  EXPECT_TRUE(mixer.GetFloat("music", dB));
  EXPECT_EQ(dB, -12.5f);
  // A value below the range is accepted and stored as -80, while an unknown name is refused and
  // logged.
  EXPECT_TRUE(mixer.SetFloat("Master", -500.0f));
  EXPECT_TRUE(mixer.GetFloat("Master", dB));
  EXPECT_EQ(dB, -80.0f);
  EXPECT_FALSE(mixer.SetFloat("voices", -3.0f));
  EXPECT_FALSE(mixer.GetFloat("voices", dB));
  EXPECT_TRUE(log.HasError("voices"));
}

TEST(AudioMixer, MasterMultipliesTheOtherGroups) {
  host::AudioMixer mixer;
  ASSERT_TRUE(mixer.SetFloat("sfx", -6.0f));
  ASSERT_TRUE(mixer.SetFloat("Master", -6.0f));
  // Both factors are 0.501, and their product is 0.251. The music group, still at 0 dB, gets the
  // master's 0.501 alone.
  EXPECT_NEAR(mixer.FindGroup("sfx")->EffectiveGain(), 0.251f, 0.001f);
  EXPECT_NEAR(mixer.FindGroup("music")->EffectiveGain(), 0.501f, 0.001f);
  // The master's gain must not be multiplied by itself, which would give 0.251 here.
  EXPECT_NEAR(mixer.master()->EffectiveGain(), 0.501f, 0.001f);
  ASSERT_TRUE(mixer.SetFloat("Master", -80.0f));
  EXPECT_EQ(mixer.FindGroup("music")->EffectiveGain(), 0.0f);
}

TEST_F(AudioWorld, NullBackendRecordsPlayOneShotAndStop) {
  auto* src = MakeSource("music");
  src->clip = Tone("theme", 2000);
  src->volume = 0.5f;
  src->pitch = 1.25f;
  src->loop = true;
  src->Play();
  // The scale passed here multiplies the source's volume: 0.5 * 0.5 = 0.25 in the recorded event.
  // The source's loop flag does not carry over to a one-shot.
  src->PlayOneShot(Tone("coin", 100), 0.5f);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());

  const auto& e = null.events();
  // One Play, one PlayOneShot and a Stop for each of the two voices: Stop on the source ends its
  // one-shots too, in the order they were started.
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].kind, Kind::Play);
  EXPECT_EQ(e[0].clip, "theme");
  EXPECT_EQ(e[0].group, "music");
  EXPECT_FLOAT_EQ(e[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(e[0].pitch, 1.25f);
  EXPECT_TRUE(e[0].loop);
  EXPECT_EQ(e[1].kind, Kind::PlayOneShot);
  EXPECT_EQ(e[1].clip, "coin");
  EXPECT_FLOAT_EQ(e[1].volume, 0.25f);
  EXPECT_FALSE(e[1].loop);
  EXPECT_EQ(e[2].kind, Kind::Stop);
  EXPECT_EQ(e[3].kind, Kind::Stop);
  EXPECT_EQ((std::vector<std::string>{e[2].clip, e[3].clip}), (std::vector<std::string>{"theme", "coin"}));
}

TEST_F(AudioWorld, PlayRestartsTheClipButKeepsOneShots) {
  auto* src = MakeSource("sfx");
  src->clip = Tone("a", 1000);
  src->Play();
  src->PlayOneShot(Tone("b", 1000));
  // Five steps of 0.1 s bring both one-second clips to their middle, so neither can end during the
  // test.
  loop.RunFixed(5, 0.1f);
  EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
  src->Play();
  EXPECT_EQ(src->time(), 0.0f);
  ASSERT_NE(null.FindPlaying("b"), nullptr);
  // The second Play replaced the voice of the first. Had it added one, three would be playing.
  EXPECT_EQ(null.Playing().size(), 2u);
}

TEST_F(AudioWorld, ClipEndsAreNoticedAndLoopsWrap) {
  auto* once = MakeSource("sfx");
  once->clip = Tone("once", 500);  // 0.5 s
  once->Play();
  auto* looping = MakeSource("music");
  looping->clip = Tone("loop", 500);
  looping->loop = true;
  looping->Play();

  // 0.4 s of a 0.5 s clip have passed. The next two steps reach 0.6 s, past the end.
  loop.RunFixed(4, 0.1f);
  EXPECT_TRUE(once->isPlaying());
  loop.RunFixed(2, 0.1f);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->time(), 0.0f);
  EXPECT_TRUE(looping->isPlaying());
  // The looping clip wraps: 0.6 - 0.5 = 0.1 s. It records no End, so the last event belongs to the
  // other clip.
  EXPECT_NEAR(looping->time(), 0.1f, 1e-4f);
  ASSERT_FALSE(null.events().empty());
  EXPECT_EQ(null.events().back().kind, Kind::End);
  EXPECT_EQ(null.events().back().clip, "once");
}

TEST_F(AudioWorld, GroupGainsAndVolumeApplyEveryFrame) {
  auto* music = MakeSource("music");
  music->clip = Tone("theme", 100000);
  music->loop = true;
  music->Play();
  auto* sfx = MakeSource("sfx");
  sfx->PlayOneShot(Tone("boom", 100000), 0.5f);

  // Both voices are already playing when the gains and the volume change, so the new values have
  // to reach them through the next frame.
  audio.mixer().SetFloat("sfx", -80.0f);
  audio.mixer().SetFloat("Master", -6.0f);
  music->volume = 0.5f;
  loop.RunFixed(1, 0.02f);
  // Master 0.501 times the source's volume 0.5 gives 0.25.
  EXPECT_NEAR(null.FindPlaying("theme")->gain, 0.25f, 0.001f);
  EXPECT_EQ(null.FindPlaying("boom")->gain, 0.0f);
  audio.mixer().SetFloat("sfx", 0.0f);
  loop.RunFixed(1, 0.02f);
  // With its group back at full gain, the effect has the master's 0.501 times its one-shot scale
  // of 0.5.
  EXPECT_NEAR(null.FindPlaying("boom")->gain, 0.25f, 0.001f);
}

TEST_F(AudioWorld, DeactivatingOrDestroyingTheObjectStopsItsSounds) {
  auto* src = MakeSource("sfx");
  src->clip = Tone("hum", 100000);
  src->Play();
  src->gameObject()->SetActive(false);
  // Deactivation silences the source at once, while destruction is checked only after a frame.
  EXPECT_FALSE(src->isPlaying());
  src->Play();  // inactive: nothing starts
  EXPECT_TRUE(null.Playing().empty());
  src->gameObject()->SetActive(true);
  src->Play();
  host::Destroy(src->gameObject());
  loop.RunFixed(1, 0.02f);
  EXPECT_TRUE(null.Playing().empty());
}

TEST(AudioClip, LoadsAWavFileByAssetPathWithItsLength) {
  test::TempFolder dir;
  fs::create_directories(fs::path(dir.path()) / "sounds");
  WriteWav(fs::path(dir.path()) / "sounds" / "blip.wav", 1, 44100, 22050);
  // 5513 frames at 22050 per second are slightly over 0.25 s, hence the tolerance on the length
  // below.
  WriteWav(fs::path(dir.path()) / "sounds" / "wide.wav", 2, 22050, 5513);
  const char* old = std::getenv("PUX_ASSETS_DIR");
  // Copied because setenv may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  setenv("PUX_ASSETS_DIR", dir.path().c_str(), 1);

  auto blip = AudioClip::Load("sounds/blip.wav");
  auto wide = AudioClip::Load("sounds/wide.wav");
  host::LogCapture log;
  auto missing = AudioClip::Load("sounds/none.wav");
  auto outside = AudioClip::Load("../sounds/blip.wav");

  // The variable is restored before the first ASSERT, since a failing ASSERT leaves the test at
  // once and later tests would look for their sounds in the deleted folder.
  if (old)
    setenv("PUX_ASSETS_DIR", saved.c_str(), 1);
  else
    unsetenv("PUX_ASSETS_DIR");
  ASSERT_NE(blip, nullptr);
  EXPECT_EQ(blip->name(), "blip");
  EXPECT_EQ(blip->channels(), 1);
  EXPECT_EQ(blip->frequency(), 44100);
  EXPECT_EQ(blip->frames(), 22050);
  EXPECT_FLOAT_EQ(blip->length(), 0.5f);
  EXPECT_EQ(blip->samples()[1], -99);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->channels(), 2);
  EXPECT_NEAR(wide->length(), 0.25f, 1e-4f);
  EXPECT_EQ(missing, nullptr);
  EXPECT_TRUE(log.HasError("none.wav"));
  EXPECT_EQ(outside, nullptr);
}

TEST(AudioClip, TheGameSoundsDecode) {
  const char* effects[] = {"breakmetalcrate",  "breakwoodcrate", "buy",       "coin",
                           "confetti",         "error",          "evosound2", "fallmetalcrate",
                           "fallwoodcrate",    "lootboxAnim",    "Move",      "newevolution",
                           "newevolutionshow", "openwindow"};
  // The length limits catch a file that loads but holds almost nothing, or one far too long for an
  // effect.
  for (const char* name : effects) {
    auto clip = AudioClip::Load(std::string("sounds/") + name + ".wav");
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.05f) << name;
    EXPECT_LT(clip->length(), 3.0f) << name;
  }
  // The music layers play together, so they must loop in step.
  std::vector<int64_t> frames;
  for (const char* name : {"Overworld1", "Overworld2", "Overworld3"}) {
    auto clip = AudioClip::Load(std::string("sounds/") + name + ".ogg");
    ASSERT_NE(clip, nullptr) << name;
    frames.push_back(clip->frames());
  }
  EXPECT_EQ(frames[0], frames[1]);
  EXPECT_EQ(frames[0], frames[2]);
  // 882000 frames, which is 20 s at 44100 per second. Counting frames, not seconds, finds a
  // difference of a single frame, which would grow with every loop.
  EXPECT_EQ(frames[0], 44100 * 20);
}

namespace {

// OpenAL on the device the environment gives (the tests' "No Output").
class OpenAlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // Simulated time is shared by the whole process, so it is reset before each test.
    host::Time::Reset();
    ASSERT_EQ(audio.backend().name(), "openal");
  }
  // Declared before the audio system so that it also captures what opening the backend logs, which
  // the error counts in these tests include.
  host::LogCapture log;
  host::Scene scene;
  host::FrameLoop loop{scene};
  AudioSystem audio{host::CreateOpenAlAudioBackend()};
};

}  // namespace

// Opened on a thread of its own while the game starts: the same backend, its one log line written
// on the thread that takes it, and only once; an opening nobody takes is closed.
TEST(OpenAlOpening, TheBackendOpenedMeanwhileIsTheSameAndLogsOnTheTakingThread) {
  host::LogCapture log;
  host::AudioBackendOpening opening = host::OpenOpenAlAudioBackendMeanwhile();
  // Take hands over ownership of the backend. The second call below finds nothing left, so it
  // returns null and adds no line to the log.
  std::unique_ptr<host::AudioBackend> backend = opening.Take();
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->name(), "openal");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Has("Audio: OpenAL plays on")) << log.lines()[0].text;
  EXPECT_EQ(opening.Take(), nullptr);
  EXPECT_EQ(log.lines().size(), 1u);
  { host::AudioBackendOpening untaken = host::OpenOpenAlAudioBackendMeanwhile(); }
  EXPECT_EQ(log.lines().size(), 1u) << "an opening nobody took says nothing";
  AudioSystem audio{std::move(backend)};
  EXPECT_EQ(audio.backend().name(), "openal");
}

TEST_F(OpenAlAudio, OpensTheNullDeviceAndPlays) {
  auto* src = scene.CreateObject("speaker")->AddComponent<AudioSource>();
  src->outputAudioMixerGroup = audio.mixer().FindGroup("music");
  src->clip = Tone("hum", 44100 * 5, 44100);
  src->loop = true;
  src->Play();
  // A stereo one-shot next to a mono loop, so one source has voices of both layouts at once.
  src->PlayOneShot(Tone("stereo", 4410, 44100, 2), 0.5f);
  loop.RunFixed(3, 0.02f);
  EXPECT_TRUE(src->isPlaying());
  // Silencing the master mutes the voices while they are still playing; Stop comes only after a
  // frame has carried that gain to them.
  audio.mixer().SetFloat("Master", -80.0f);
  loop.RunFixed(1, 0.02f);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  src->Play();  // a freed voice is reused
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(log.ErrorCount(), 0);
}

namespace {

// OpenAL mixes on its own clock: steps frames, with real time passing, until done or a limit.
void StepUntil(host::FrameLoop& loop, const std::function<bool()>& done, double seconds) {
  // The steady clock is not moved by changes to the system time. Each 0.01 s step is matched by a
  // 10 ms sleep, so simulated and real time go on at about the same pace. The function returns in
  // the same way on success and on timeout, so callers have to check the state afterwards.
  auto start = std::chrono::steady_clock::now();
  while (!done() &&
         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
    loop.RunFixed(1, 0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

TEST_F(OpenAlAudio, AnEffectDecodesOnItsFirstPlayAndMusicStreamsPastItsFirstQueueToItsEnd) {
  test::TempFolder dir;
  // 0.1 s of effect, against 1 s of music in the next file.
  WriteWav(fs::path(dir.path()) / "blip.wav", 1, 44100, 4410);
  WriteWav(fs::path(dir.path()) / "song.wav", 2, 44100, 44100);  // more than the four queued chunks
  auto blip = AudioClip::LoadFile(dir / "blip.wav");
  auto song = AudioClip::LoadFile(dir / "song.wav", AudioClip::Loading::Stream);
  ASSERT_NE(blip, nullptr);
  ASSERT_NE(song, nullptr);
  EXPECT_FALSE(blip->decodeDone()) << "loading reads the header only";
  EXPECT_EQ(blip->frames(), 4410);
  EXPECT_TRUE(song->streamed());

  auto* effect = scene.CreateObject("effect")->AddComponent<AudioSource>();
  auto* music = scene.CreateObject("music")->AddComponent<AudioSource>();
  effect->PlayOneShot(blip);
  EXPECT_TRUE(effect->isPlaying()) << "a voice waiting for its samples counts as playing";
  music->clip = song;
  music->Play();
  float furthest = 0.0f;
  StepUntil(
      loop,
      [&] {
        // The position is sampled on every step and the largest kept, because once the music has
        // ended its time no longer tells how far it came.
        furthest = std::max(furthest, music->time());
        return !effect->isPlaying() && !music->isPlaying();
      },
      10.0);
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_FALSE(music->isPlaying()) << "the stream ends by itself";
  EXPECT_TRUE(blip->decodeDone());
  EXPECT_EQ(blip->samples().size(), 4410u);
  EXPECT_FALSE(song->decodeDone()) << "a streamed clip is never held whole";
  // 32768 frames are the four chunks of the first queue, about 0.74 s of the 1 s song. A position
  // beyond that is possible only if more chunks were decoded during play.
  EXPECT_GT(furthest, 32768.0f / 44100.0f) << "the queue was refilled";
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(OpenAlAudio, ALoopingStreamGoesOnPastItsEndUntilStopped) {
  test::TempFolder dir;
  WriteWav(fs::path(dir.path()) / "loop.wav", 1, 22050, 2205);  // 0.1 s
  auto clip = AudioClip::LoadFile(dir / "loop.wav", AudioClip::Loading::Stream);
  ASSERT_NE(clip, nullptr);
  auto* src = scene.CreateObject("music")->AddComponent<AudioSource>();
  src->clip = clip;
  src->loop = true;
  src->Play();
  // The condition is never true, so this runs for the full 0.6 s, about six times the length of
  // the clip.
  StepUntil(
      loop, [] { return false; }, 0.6);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_LT(src->time(), 0.1f + 1e-3f) << "time stays within the clip";
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioWorld, TheNullBackendPlaysAFileClipWithoutEverDecodingIt) {
  test::TempFolder dir;
  WriteWav(fs::path(dir.path()) / "blip.wav", 1, 1000, 100);
  auto clip = AudioClip::LoadFile(dir / "blip.wav");
  ASSERT_NE(clip, nullptr);
  AudioSource* src = MakeSource("sfx");
  src->PlayOneShot(clip);
  EXPECT_TRUE(src->isPlaying());
  // 10 steps of 0.02 s make 0.2 s, twice the clip's 100 frames at 1000 per second. The null
  // backend can end the voice on time because the length is known without the samples.
  loop.RunFixed(10, 0.02f);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FALSE(clip->decodeDone());
}

TEST_F(OpenAlAudio, AnEffectWhoseFileWentAwayEndsAndIsReportedOnce) {
  test::TempFolder dir;
  WriteWav(fs::path(dir.path()) / "gone.wav", 1, 44100, 441);
  auto clip = AudioClip::LoadFile(dir / "gone.wav");
  ASSERT_NE(clip, nullptr);
  // Loading read only the header, so the loss of the file shows up at the first play, when the
  // samples are needed.
  fs::remove(dir / "gone.wav");
  auto* src = scene.CreateObject("effect")->AddComponent<AudioSource>();
  // Both plays must end instead of waiting for samples that cannot come, and the second must not
  // report the error again.
  for (int play = 0; play < 2; ++play) {
    src->PlayOneShot(clip);
    StepUntil(
        loop, [&] { return !src->isPlaying(); }, 5.0);
    EXPECT_FALSE(src->isPlaying());
  }
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.HasError("gone.wav"));
}
