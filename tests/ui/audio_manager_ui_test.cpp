/*
 * Tests how the audio manager turns a sound table into scene sources, plays effects, fades music
 * layers and keeps the mutes. The fixture joins a test world to an audio system on the null
 * backend, whose event list and playing voices show what would be heard. A typical test makes a
 * manager, calls it, steps enough frames for fades and gains to settle, then reads source volumes,
 * mixer levels or voices. The settings store is shared by the whole process, so tests put a memory
 * store back when they finish. The last tests cover loading the sound table alone.
 */
#include "ui/audio_manager_ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/world_camera_position.h"
#include "host/backends/null/null_audio.h"
#include "host/data_folder.h"
#include "host/log.h"
#include "host/settings_store.h"
#include "host/temp_folder.h"
#include "host/time.h"
#include "host/ui/toggle.h"
#include "test_world.h"

using host::AudioClip;
using host::NullAudioBackend;
using host::Prefs;
using Kind = host::NullAudioEvent::Kind;

namespace {

// One channel at 1000 samples a second, so a 20 s clip holds 20000 samples. The constant sample
// value is not zero, which keeps these clips distinct from silence.
std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds) {
  return AudioClip::FromSamples(name, 1, 1000,
                                std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 1000));
}

// Fields not set here keep the defaults of GameSound, including the pitch range, which SmallFont
// then clears for music.
GameSound Sound(const std::string& name, float seconds, float volume = 1.0f, int sources = 1) {
  GameSound s;
  s.name = name;
  s.audioClip = Clip(name, seconds);
  s.volume = volume;
  s.necessarySources = sources;
  return s;
}

// Effects, and four music layers whose names spell the world type in different cases.
ScriptableSoundFont SmallFont() {
  ScriptableSoundFont f;
  // The source counts cover three cases: several (coin), none asked for (Move) and the helper's
  // default of one (error).
  f.gameSounds = {Sound("coin", 0.3f, 0.6f, 3), Sound("Move", 0.2f, 0.5f, 0), Sound("error", 0.3f)};
  for (const char* n : {"OverworldBass", "overworld_melody", "OVERWORLD drums", "Overworld4"})
    f.musicSounds.push_back(Sound(n, 20.0f, 0.8f));
  // Without a pitch range the layers play at the same speed; the test that compares their
  // positions depends on that.
  for (GameSound& m : f.musicSounds) m.pitchRange = 0.0f;
  return f;
}

// Members are built in the order they are declared: the world, then the audio system, then the
// reference to its backend. They are destroyed in reverse, so the audio system goes before the
// world does.
class AudioManagerTest : public ::testing::Test {
 protected:
  // Starts from an empty store, so a mute saved by another test cannot reach the manager made
  // later.
  AudioManagerTest() { Prefs::UseMemory(); }
  ~AudioManagerTest() override { Prefs::UseMemory(); }

  // The font is assigned in the setup callback, so it is in place before the first frame runs.
  // That one frame is part of the result: tests that count frames or objects start after it.
  AudioManagerUI* MakeManager(const ScriptableSoundFont& font = SmallFont()) {
    auto* m = world.Create("AudioManager")->AddComponentWith<AudioManagerUI>([&](AudioManagerUI& a) {
      a.soundFont = font;
    });
    world.Step();  // Start: the stored mutes apply
    return m;
  }

  // Volumes in table order: bass, melody, drums, Overworld4. These are the volumes set on the
  // sources, which the fades move; mutes act in the mixer and show only in a voice's gain.
  std::vector<float> LayerVolumes(AudioManagerUI* m) {
    std::vector<float> v;
    for (SoundPlace* layer : m->GetMusicOfWorld(WorldType::Overworld)) v.push_back(layer->sources[0]->volume);
    return v;
  }

  // Starts at 1, which no test expects, so a read that leaves the value alone cannot pass for 0 or
  // -80 dB.
  float Db(const char* parameter) {
    float dB = 1.0f;
    EXPECT_TRUE(audio.mixer().GetFloat(parameter, dB));
    return dB;
  }

  TestWorld world;
  host::AudioSystem audio{host::CreateNullAudioBackend()};
  // Must stay below the audio system: the initialiser dereferences the current null backend, which
  // exists once the line above has run.
  NullAudioBackend& null = *NullAudioBackend::Current();
};

}  // namespace

TEST_F(AudioManagerTest, BuildsNamedSourcesOnceAndASecondManagerRemovesItself) {
  AudioManagerUI* m = MakeManager();
  EXPECT_EQ(AudioManagerUI::Instance, m);
  // Three effects and four layers make seven, so index 3 is the first music layer.
  ASSERT_EQ(m->soundPlaces.size(), 7u);  // effects first, then music, in table order
  EXPECT_EQ(m->soundPlaces[0].name(), "coin");
  EXPECT_EQ(m->soundPlaces[3].name(), "OverworldBass");
  EXPECT_EQ(m->soundPlaces[0].sources.size(), 3u);
  EXPECT_EQ(m->soundPlaces[1].sources.size(), 1u);  // 0 sources asked: one
  for (int i = 0; i < 3; ++i) {
    host::Transform* child = m->transform()->Find("coin_AudioSource_" + std::to_string(i));
    ASSERT_NE(child, nullptr) << i;
    auto* src = child->gameObject()->GetComponent<host::AudioSource>();
    EXPECT_EQ(src, m->soundPlaces[0].sources[i]);
    EXPECT_FLOAT_EQ(src->volume, 0.6f);
    EXPECT_EQ(src->outputAudioMixerGroup, audio.mixer().FindGroup("sfx"));
    EXPECT_FALSE(src->isPlaying());
  }
  EXPECT_EQ(m->soundPlaces[3].sources[0]->outputAudioMixerGroup, audio.mixer().FindGroup("music"));
  EXPECT_TRUE(null.events().empty());

  host::GameObject* second = world.Create("AudioManager (2)");
  second->AddComponentWith<AudioManagerUI>([](AudioManagerUI& a) { a.soundFont = SmallFont(); });
  // Counted before the step in which the second manager removes its object. The count must drop by
  // exactly one; a larger drop would mean that source children had gone with it.
  int objects = world.scene().objectCount();
  world.Step();
  EXPECT_EQ(AudioManagerUI::Instance, m);
  EXPECT_EQ(world.scene().objectCount(), objects - 1);  // it went, and built no sources
}

// The font holds "Move", so asking for "move" must fail like an unknown name: a log line and no
// backend event.
TEST_F(AudioManagerTest, PlaysEffectsByExactNameOnTheSfxGroup) {
  AudioManagerUI* m = MakeManager();
  host::LogCapture log;
  m->PlaySFX("coin");
  m->PlaySFX("move");  // names are exact
  m->PlaySFX("nope");
  ASSERT_EQ(null.events().size(), 1u);
  const auto& e = null.events()[0];
  EXPECT_EQ(e.kind, Kind::PlayOneShot);
  EXPECT_EQ(e.clip, "coin");
  EXPECT_EQ(e.group, "sfx");
  EXPECT_FLOAT_EQ(e.volume, 0.6f);
  // The effect keeps its default pitch range, so the pitch varies and only its bounds can be
  // checked.
  EXPECT_GE(e.pitch, 0.9f);
  EXPECT_LE(e.pitch, 1.1f);
  EXPECT_TRUE(log.Has("Sound not found: move"));
  EXPECT_TRUE(log.Has("Sound not found: nope"));
}

TEST_F(AudioManagerTest, SourcesTakeTurnsAndTheFourthPlayCutsTheFirst) {
  AudioManagerUI* m = MakeManager();
  for (int i = 0; i < 4; ++i) m->PlaySFX("coin");
  // The index names the source to use next. Four plays over three sources move it 1, 2, 0, 1.
  EXPECT_EQ(m->soundPlaces[0].currentIndex, 1);
  EXPECT_EQ(null.Playing().size(), 3u);
  const auto& e = null.events();
  // Three plays, then a stop and a play. No frame has passed, so source 0 is still sounding when
  // its turn comes again and has to be stopped first.
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[3].kind, Kind::Stop);  // the first play, cut
  EXPECT_EQ(e[4].kind, Kind::PlayOneShot);
  EXPECT_TRUE(m->soundPlaces[0].sources[0]->isPlaying());
}

// Area n opens layers 0 to n and closes the rest.
TEST_F(AudioManagerTest, MusicLayersFollowTheWatchedArea) {
  AudioManagerUI* m = MakeManager();
  m->PlayMusic(0, 0, false);
  // 80 frames are about 1.33 s, longer than the one-second fade, so the first case starts from
  // settled volumes.
  world.Step(80);
  struct Case {
    int area;
    std::vector<float> volumes;
  } cases[] = {
      {2, {0.8f, 0.8f, 0.8f, 0.0f}},
      {0, {0.8f, 0.0f, 0.0f, 0.0f}},
      {3, {0.8f, 0.8f, 0.8f, 0.8f}},
      {1, {0.8f, 0.8f, 0.0f, 0.0f}},
  };
  // The order 2, 0, 3, 1 makes layers fade both in and out, by more than one layer at a time. The
  // first event argument is the world, the second the area.
  for (const Case& c : cases) {
    WorldCameraPosition::OnWorldStartedMoving.Invoke(0, c.area);
    world.Step(70);  // fadeSpeed 1 s
    EXPECT_EQ(LayerVolumes(m), c.volumes) << "area " << c.area;
  }
  // All layers keep looping in step; only their volumes change.
  auto playing = null.Playing();
  // Layers faded to zero are still among the four voices: they go on playing silently, so they
  // come back in step with the others.
  ASSERT_EQ(playing.size(), 4u);
  for (auto* v : playing) {
    EXPECT_TRUE(v->loop);
    EXPECT_EQ(v->start.group, "music");
    EXPECT_FLOAT_EQ(v->position, playing[0]->position);
  }
}

// Drives the music through a real camera rig instead of raising the event by hand.
TEST_F(AudioManagerTest, TheCameraRigsViewChangesDriveTheLayersWhileTheManagerIsActive) {
  AudioManagerUI* m = MakeManager();
  auto* rig = world.Create("CameraRig")->AddComponentWith<WorldCameraPosition>([](WorldCameraPosition& c) {
    WorldPosition view;
    // Four views, because the test goes up to view 3; the three lists are parallel, with one entry
    // per area.
    for (int a = 0; a < 4; ++a) {
      view.cameraAreaPositions.push_back({a * 10.0f, 5.0f, -10.0f});
      view.cameraAreaRotations.push_back(host::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
      view.fovValues.push_back(50.0f);
    }
    c.worldPositions.push_back(view);
  });
  m->PlayMusic(0, 0, true);
  world.Step(70);
  rig->ChangeWorld0View(1);
  world.Step(70);
  EXPECT_EQ(LayerVolumes(m), (std::vector<float>{0.8f, 0.8f, 0.0f, 0.0f}));

  // View 3 would open all four layers. The change comes while the manager is inactive and is not
  // made up for afterwards, so the volumes of view 1 remain.
  m->gameObject()->SetActive(false);  // no longer listening
  rig->ChangeWorld0View(3);
  m->gameObject()->SetActive(true);
  world.Step(70);
  EXPECT_EQ(LayerVolumes(m), (std::vector<float>{0.8f, 0.8f, 0.0f, 0.0f}));
}

TEST_F(AudioManagerTest, InstantMusicStartsEveryLayerAndFadesOutAllButTheFirst) {
  AudioManagerUI* m = MakeManager();
  // Area 2 is passed, yet only the first layer stays: with the instant flag each layer starts at
  // full volume and all but the first fade out.
  m->PlayMusic(0, 2, true);
  EXPECT_EQ(null.Playing().size(), 4u);
  world.Step(30, 1.0f / 60.0f);  // half of the fade
  std::vector<float> half = LayerVolumes(m);
  EXPECT_FLOAT_EQ(half[0], 0.8f);
  // The tolerance of 0.02 covers one frame of fading, 1/60 or about 0.017.
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(half[i], 0.3f, 0.02f) << i;  // 0.8 − 0.5 s / 1 s
  // 70 frames in all, about 1.17 s, while 0.8 at 1 per second needs only 0.8 s.
  world.Step(40);
  EXPECT_EQ(LayerVolumes(m), (std::vector<float>{0.8f, 0.0f, 0.0f, 0.0f}));
  // The silent layer is still found as a playing voice, at gain 0; StopMusic below has to end such
  // voices too.
  EXPECT_EQ(null.FindPlaying("Overworld4")->gain, 0.0f);

  m->StopMusic();
  EXPECT_TRUE(null.Playing().empty());
}

TEST_F(AudioManagerTest, FadesStandStillWhileTheGameIsPaused) {
  AudioManagerUI* m = MakeManager();
  m->PlayMusic(0, 0, true);
  world.Step(80);
  // The time given is for a change of 1.0, not for the distance to the target: 2 s means 0.5 per
  // second. After 1 s the layer is at 0.5, and it reaches its 0.8 after 1.6 s.
  m->ActivateInstrument(1, 2.0f);
  world.Step(60);  // 1 s of 2
  float mid = LayerVolumes(m)[1];
  EXPECT_NEAR(mid, 0.5f, 0.02f);
  host::Time::timeScale = 0.0f;
  world.Step(120);
  // Compared exactly: not even a small change may build up over 120 paused frames.
  EXPECT_EQ(LayerVolumes(m)[1], mid);
  host::Time::timeScale = 1.0f;
  // 40 frames add up to 0.33, which would take 0.5 past the target, so the volume must stop at
  // 0.8.
  world.Step(40);
  EXPECT_FLOAT_EQ(LayerVolumes(m)[1], 0.8f);
  m->ActivateInstrument(-1, 0.0f);  // negative area: nothing changes
  m->ActivateInstrument(3, 0.0f);   // no fade time: at once
  EXPECT_EQ(LayerVolumes(m), (std::vector<float>{0.8f, 0.8f, 0.8f, 0.8f}));
}

TEST_F(AudioManagerTest, MutesSetTheMixerAndOnlyThePlayersChoicesAreStored) {
  AudioManagerUI* m = MakeManager();
  m->PlayMusic(0, 0, true);
  m->PlaySFX("error");
  m->MuteSFX(true);
  // Mixer levels and stored values change with the call itself, but a voice's gain is read only
  // after a frame. The 0.3 s clip outlasts the few frames stepped here, so the voice can still be
  // found.
  world.Step();
  EXPECT_EQ(Db("sfx"), -80.0f);
  EXPECT_EQ(null.FindPlaying("error")->gain, 0.0f);
  EXPECT_FLOAT_EQ(null.FindPlaying("OverworldBass")->gain, 0.8f);
  // The default of -1 tells a missing entry from a stored 0.
  EXPECT_EQ(Prefs::GetInt("SFXMute", -1), 1);

  m->MuteMusic(true);
  m->MuteSFX(false);
  EXPECT_EQ(Db("music"), -80.0f);
  EXPECT_EQ(Db("sfx"), 0.0f);
  EXPECT_EQ(Prefs::GetInt("MusicMute", -1), 1);
  EXPECT_EQ(Prefs::GetInt("SFXMute", -1), 0);

  m->MuteAll(true);
  world.Step();
  EXPECT_EQ(Db("Master"), -80.0f);
  // The effects mute is already off again, so this silence comes from the master level alone.
  EXPECT_EQ(null.FindPlaying("error")->gain, 0.0f);
  m->MuteAll(false);
  EXPECT_EQ(Db("Master"), 0.0f);
  // The two entries are SFXMute and MusicMute.
  EXPECT_EQ(Prefs::Store().entries().size(), 2u);  // MuteAll stored nothing
}

// Each block acts as one run of the game, with its own world, audio system and store; only the
// file in the data folder links them.
TEST(AudioManagerPersistence, MutesPersistAcrossANewStoreInstance) {
  test::TempFolder tmp;
  ASSERT_TRUE(host::DataFolder::Init(tmp.path()));
  {
    TestWorld world;  // before the store: a test world starts with a memory store
    ASSERT_TRUE(Prefs::OpenInDataFolder());
    host::AudioSystem audio(host::CreateNullAudioBackend());
    auto* m = world.Create("AudioManager")->AddComponentWith<AudioManagerUI>([](AudioManagerUI& a) {
      a.soundFont = SmallFont();
    });
    world.Step();
    m->MuteMusic(true);
    world.Step();
    // Closed before the second block opens the same file through a new store.
    Prefs::Close();
  }
  {
    TestWorld world;
    ASSERT_TRUE(Prefs::OpenInDataFolder());  // a new store instance on the same file
    host::AudioSystem audio(host::CreateNullAudioBackend());
    world.Create("AudioManager")->AddComponentWith<AudioManagerUI>([](AudioManagerUI& a) {
      a.soundFont = SmallFont();
    });
    world.Step();
    // Both start at values other than those expected, so an untouched output would show.
    float music = 0.0f, sfx = 1.0f;
    ASSERT_TRUE(audio.mixer().GetFloat("music", music));
    ASSERT_TRUE(audio.mixer().GetFloat("sfx", sfx));
    EXPECT_EQ(music, -80.0f);
    EXPECT_EQ(sfx, 0.0f);
  }
  // The file's store is closed while the temporary folder still exists, and later tests get a
  // memory store again.
  Prefs::Close();
  Prefs::UseMemory();
}

TEST_F(AudioManagerTest, StoredMuteSilencesEffectsFromTheFirstFrameAndTheToggleShowsIt) {
  // Written before the manager exists, so the mute can only come from what the manager reads when
  // it starts.
  Prefs::SetInt("SFXMute", 1);
  host::GameObject* window = world.Create("SettingsWindow");
  // Kept inactive while it is being built, so the settings component has both toggles before the
  // window is first shown.
  window->SetActive(false);
  auto* sfxToggle = world.Create("MuteSFX", window->transform())->AddComponent<host::ui::Toggle>();
  auto* musicToggle = world.Create("MuteMusic", window->transform())->AddComponent<host::ui::Toggle>();
  auto* settings = window->AddComponentWith<AudioSettings>([&](AudioSettings& s) {
    s.muteSFX = sfxToggle;
    s.muteMusic = musicToggle;
  });
  (void)settings;
  AudioManagerUI* m = MakeManager();
  m->PlaySFX("coin");
  world.Step();
  EXPECT_EQ(null.FindPlaying("coin")->gain, 0.0f);

  // Showing the window copies the stored state to the toggles. Doing so must not act like a click,
  // which would write the mixer and the store.
  window->SetActive(true);
  EXPECT_TRUE(sfxToggle->isOn());
  EXPECT_FALSE(musicToggle->isOn());
  EXPECT_EQ(Db("sfx"), -80.0f);  // showing the window changed nothing

  window->SetActive(false);
  window->SetActive(true);  // listeners are not added twice
  // A second listener would make one click call the manager twice.
  EXPECT_EQ(sfxToggle->onValueChanged.Count(), 1u);
  musicToggle->SetIsOn(true);
  sfxToggle->SetIsOn(false);
  EXPECT_EQ(Db("music"), -80.0f);
  EXPECT_EQ(Db("sfx"), 0.0f);
  EXPECT_EQ(Prefs::GetInt("MusicMute", -1), 1);
  EXPECT_EQ(Prefs::GetInt("SFXMute", -1), 0);
}

// Uses the table shipped with the game instead of SmallFont, so a sound renamed or dropped there
// fails here.
TEST_F(AudioManagerTest, TheGamesSoundTableHoldsEverySoundItPlays) {
  ScriptableSoundFont font;
  ASSERT_TRUE(ScriptableSoundFont::Load(ScriptableSoundFont::DefaultPath(), font));
  AudioManagerUI* m = MakeManager(font);
  const char* names[] = {"breakmetalcrate",  "breakwoodcrate", "buy",       "coin",
                         "confetti",         "error",          "evosound2", "fallmetalcrate",
                         "fallwoodcrate",    "lootboxAnim",    "Move",      "newevolution",
                         "newevolutionshow", "openwindow"};
  host::LogCapture log;
  for (const char* n : names) m->PlaySFX(n);
  EXPECT_EQ(log.ErrorCount(), 0);
  std::set<std::string> played;
  for (const auto& e : null.events()) played.insert(e.clip);
  // Counts distinct clips, so two names sharing one clip would fail as well as a name that plays
  // nothing.
  EXPECT_EQ(played.size(), std::size(names));
  auto layers = m->GetMusicOfWorld(WorldType::Overworld);
  ASSERT_GE(layers.size(), 3u);
  for (SoundPlace* layer : layers) EXPECT_EQ(layer->sound.pitchRange, 0.0f) << layer->name();  // stay in tune
}

// A clip that cannot be loaded does not fail the table: the load succeeds, an error names the
// field, and the sound gets a clip of zeros named after the file without its extension.
TEST(SoundTable, AMissingSoundIsLoggedAndPlaysSilence) {
  test::TempFolder tmp;
  std::string path = tmp / "sounds.json";
  // The unnamed stream is destroyed at the end of the statement, which closes the file before Load
  // reads it.
  std::ofstream(path) << R"({"gameSounds": [{"name": "coin", "audioClip": "sounds/coin.wav"}],
                             "musicSounds": [{"name": "m", "audioClip": "sounds/none.ogg"}]})";
  ScriptableSoundFont font;
  host::LogCapture log;
  ASSERT_TRUE(ScriptableSoundFont::Load(path, font));
  EXPECT_TRUE(
      log.HasError(path + ": musicSounds[0].audioClip: cannot load sounds/none.ogg; it plays silence"));
  ASSERT_EQ(font.musicSounds.size(), 1u);
  ASSERT_NE(font.musicSounds[0].audioClip, nullptr);
  EXPECT_EQ(font.musicSounds[0].audioClip->name(), "none");
  EXPECT_GT(font.musicSounds[0].audioClip->samples().size(), 0u);
  // ASSERT stops at the first wrong sample instead of reporting each one.
  for (int16_t sample : font.musicSounds[0].audioClip->samples()) ASSERT_EQ(sample, 0);
  EXPECT_EQ(font.gameSounds.size(), 1u);
}

TEST(SoundTable, BadFilesNameTheFileAndTheField) {
  test::TempFolder tmp;
  // Each row has one defect and the field the error must name: a top level that is not an object,
  // a missing list, a missing name, a clip of the wrong type, a volume of 2 and a negative source
  // count.
  struct Case {
    const char* json;
    const char* field;
  } cases[] = {
      {"[1, 2]", "(file)"},
      {"{\"gameSounds\": []}", "musicSounds"},
      {"{\"gameSounds\": [{\"audioClip\": \"sounds/coin.wav\"}], \"musicSounds\": []}", "gameSounds[0].name"},
      {"{\"gameSounds\": [], \"musicSounds\": [{\"name\": \"m\", \"audioClip\": 5}]}",
       "musicSounds[0].audioClip"},
      {"{\"gameSounds\": [{\"name\": \"a\", \"audioClip\": \"sounds/coin.wav\", \"volume\": 2}], "
       "\"musicSounds\": []}",
       "gameSounds[0].volume"},
      {"{\"gameSounds\": [{\"name\": \"a\", \"audioClip\": \"sounds/coin.wav\", \"necessarySources\": -1}], "
       "\"musicSounds\": []}",
       "gameSounds[0].necessarySources"},
  };
  for (const Case& c : cases) {
    std::string path = tmp / "sounds.json";
    std::ofstream(path) << c.json;
    ScriptableSoundFont font;
    // An entry put in beforehand shows that a failed load leaves the font alone. In the row
    // without musicSounds the empty gameSounds list is valid, yet it must not replace this entry.
    font.gameSounds.push_back(GameSound{"kept"});
    host::LogCapture log;
    EXPECT_FALSE(ScriptableSoundFont::Load(path, font)) << c.json;
    // Only the path and the field are compared here; the wording after them is left open.
    EXPECT_TRUE(log.HasError(path + ": " + c.field)) << c.json;
    ASSERT_EQ(font.gameSounds.size(), 1u);
    EXPECT_EQ(font.gameSounds[0].name, "kept");
  }
}
