/*
 * Reads the sound table from JSON, gives each entry its own audio sources, and plays them by name
 * or as music layers. The table must be in soundFont before Awake, which builds soundPlaces from
 * it. Effects then arrive through the registered SFX player, and camera moves through the event
 * subscribed in OnEnable. Fades change source volumes while mutes set mixer parameters, so the two
 * do not disturb each other. AudioSettings shows the stored mutes and passes the player's changes
 * to the manager.
 */
#include "ui/audio_manager_ui.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "core/sfx.h"
#include "core/world_camera_position.h"
#include "host/log.h"
#include "host/random.h"
#include "host/settings_store.h"
#include "host/strings.h"
#include "host/time.h"
#include "host/ui/toggle.h"

using host::Log;
using host::Prefs;

// ---- sound table ----

namespace {

// Returns false in every case, so a caller can report and fail in one return statement.
bool Fail(const std::string& file, const std::string& field, std::string_view problem) {
  Log::Error(host::Format("{0}: {1}: {2}", {file, field, problem}));
  return false;
}

// A tenth of a second of silence at 44.1 kHz, named after the sound it stands for.
std::shared_ptr<const host::AudioClip> SilentClip(const std::string& assetPath) {
  constexpr int kRate = 44100;
  return host::AudioClip::FromSamples(std::filesystem::path(assetPath).stem().string(), 1, kRate,
                                      std::vector<int16_t>(kRate / 10, 0));
}

// Appends to out as it goes and stops at the first bad entry, so out may be partly filled on
// failure. Optional fields that are absent keep the GameSound defaults.
bool ReadSounds(const nlohmann::json& doc, const char* key, const std::string& file,
                host::AudioClip::Loading loading, std::vector<GameSound>& out) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_array()) return Fail(file, key, "must be a list of sounds");
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& e = (*it)[i];
    std::string field = std::string(key) + "[" + std::to_string(i) + "]";
    if (!e.is_object()) return Fail(file, field, "must be an object");
    GameSound s;
    auto name = e.find("name");
    // The type test must come before get, which throws when the value is of another type.
    if (name == e.end() || !name->is_string() || name->get<std::string>().empty())
      return Fail(file, field + ".name", "must be a text that is not empty");
    s.name = name->get<std::string>();
    auto clip = e.find("audioClip");
    if (clip == e.end() || !clip->is_string())
      return Fail(file, field + ".audioClip", "must be a path in assets/");
    s.audioClip = host::AudioClip::Load(clip->get<std::string>(), loading);
    if (!s.audioClip) {
      // A missing or broken sound is no reason to stop the game, as a missing sprite is not: the
      // entry keeps its place and plays silence.
      Log::Error(host::Format("{0}: {1}.audioClip: cannot load {2}; it plays silence",
                              {file, field, clip->get<std::string>()}));
      s.audioClip = SilentClip(clip->get<std::string>());
    }
    if (auto v = e.find("pitchRange"); v != e.end()) {
      // The upper bound of 0.9 keeps the lowest pitch Play can choose at 0.1, above zero.
      if (!v->is_number() || v->get<float>() < 0.0f || v->get<float>() > 0.9f)
        return Fail(file, field + ".pitchRange", "must be a number from 0 to 0.9");
      s.pitchRange = v->get<float>();
    }
    if (auto v = e.find("volume"); v != e.end()) {
      if (!v->is_number() || v->get<float>() < 0.0f || v->get<float>() > 1.0f)
        return Fail(file, field + ".volume", "must be a number from 0 to 1");
      s.volume = v->get<float>();
    }
    if (auto v = e.find("necessarySources"); v != e.end()) {
      // Checked as 64 bits before narrowing: 4294967297 read straight into a 32-bit int could pass
      // as 1.
      if (!v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > 32)
        return Fail(file, field + ".necessarySources", "must be a whole number from 0 to 32");
      s.necessarySources = v->get<int>();
    }
    out.push_back(std::move(s));
  }
  return true;
}

// An empty part matches any text that is not empty.
bool ContainsNoCase(std::string_view text, std::string_view part) {
  // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

std::string ScriptableSoundFont::DefaultPath() {
  return PUX_SOURCE_DIR "/content/sounds.json";
}

bool ScriptableSoundFont::Load(const std::string& jsonPath, ScriptableSoundFont& out) {
  std::ifstream in(jsonPath, std::ios::binary);
  if (!in) return Fail(jsonPath, "(file)", "cannot be read");
  // With exceptions turned off, bad JSON gives a discarded value, tested on the next line.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return Fail(jsonPath, "(file)", "is not a JSON object");
  ScriptableSoundFont font;
  // Effects are short and decoded when first played; music layers are long and stream from disk.
  if (!ReadSounds(doc, "gameSounds", jsonPath, host::AudioClip::Loading::OnFirstUse, font.gameSounds))
    return false;
  if (!ReadSounds(doc, "musicSounds", jsonPath, host::AudioClip::Loading::Stream, font.musicSounds))
    return false;
  // Reached only when both lists were read, so a failure never leaves the caller a half-filled
  // table.
  out = std::move(font);
  return true;
}

// ---- one entry's sources ----

void SoundPlace::Play(bool loop) {
  if (sources.empty()) return;
  host::AudioSource* source = sources[currentIndex];
  // A pitchRange of 0.1 gives a pitch from 0.9 to 1.1. Looping layers are varied too, unless their
  // entry sets the range to 0.
  source->pitch = 1.0f + host::Random::Range(-sound.pitchRange, sound.pitchRange);
  if (loop) {
    source->loop = true;
    source->Play();
  } else {
    source->loop = false;
    source->Stop();
    source->PlayOneShot(sound.audioClip);
  }
  // Moves on in a ring: three sources are used as 0, 1, 2, 0.
  currentIndex = (currentIndex + 1) % static_cast<int>(sources.size());
}

void SoundPlace::Stop() {
  for (host::AudioSource* s : sources) s->Stop();
}

void SoundPlace::SetVolume(float volume) {
  for (host::AudioSource* s : sources) s->volume = volume;
}

host::Routine SoundPlace::FadeIn(float speed) {
  // A layer already at its volume is left alone instead of restarting from silence. The exact
  // comparison works because a finished fade assigns sound.volume itself, and the first source
  // speaks for all since SetVolume writes them together.
  if (sources.empty() || sources[0]->volume == sound.volume) co_return;
  if (speed <= 0.0f) {
    SetVolume(sound.volume);
    co_return;
  }
  float volume = 0.0f;
  SetVolume(volume);
  while (volume < sound.volume) {
    // The step is measured against full volume 1: with speed 2 and a frame of 0.02 s it is 0.01,
    // so a sound of volume 0.5 is reached after about one second.
    volume += host::Time::deltaTime / speed;
    SetVolume(std::min(volume, sound.volume));
    co_await host::Wait::NextFrame();
  }
  SetVolume(sound.volume);
}

host::Routine SoundPlace::FadeOut(float speed) {
  // Without this a silent layer would jump to its full volume and fade out again.
  if (sources.empty() || sources[0]->volume == 0.0f) co_return;
  if (speed <= 0.0f) {
    SetVolume(0.0f);
    co_return;
  }
  float volume = sound.volume;
  while (volume > 0.0f) {
    volume -= host::Time::deltaTime / speed;
    SetVolume(std::max(volume, 0.0f));
    co_await host::Wait::NextFrame();
  }
  SetVolume(0.0f);
}

const char* WorldTypeName(WorldType type) {
  switch (type) {
    case WorldType::Overworld:
      return "Overworld";
  }
  return "";
}

// ---- the manager ----

void AudioManagerUI::Awake() {
  // A second manager destroys its own object and builds nothing; duplicate_ keeps its Start and
  // OnEnable from acting.
  if (Instance && Instance != this) {
    duplicate_ = true;
    host::Destroy(gameObject());
    return;
  }
  host::PublishInstance(Instance, this);
  // The game's sounds (PlaySFX) come here from every subsystem.
  SetSfxPlayer([](std::string_view name) {
    // Looks up Instance at each call instead of capturing this, so the callback does not depend on
    // one manager's lifetime.
    if (Instance) Instance->PlaySFX(name);
  });
  if (host::AudioSystem* audio = host::AudioSystem::Current()) {
    host::AudioMixer& mixer = audio->mixer();
    // A group assigned before Awake is kept.
    if (!sfxMixer) sfxMixer = mixer.FindGroup("sfx");
    if (!musicMixer) musicMixer = mixer.FindGroup("music");
    if (!master) master = mixer.master();
  }
  // The list must not grow after Awake: running fades and the results of GetMusicOfWorld point at
  // its elements, which a reallocation would move.
  soundPlaces.reserve(soundFont.gameSounds.size() + soundFont.musicSounds.size());
  BuildPlaces(soundFont.gameSounds, sfxMixer);
  BuildPlaces(soundFont.musicSounds, musicMixer);
}

void AudioManagerUI::BuildPlaces(const std::vector<GameSound>& sounds, host::AudioMixerGroup* group) {
  for (const GameSound& sound : sounds) {
    SoundPlace place;
    place.sound = sound;
    int count = std::max(1, sound.necessarySources);
    for (int i = 0; i < count; ++i) {
      host::GameObject* child =
          gameObject()->scene()->CreateObject(sound.name + "_AudioSource_" + std::to_string(i), transform());
      auto* source = child->AddComponent<host::AudioSource>();
      // Looping playback uses this clip, while one-shot playback is handed the clip by
      // SoundPlace::Play.
      source->clip = sound.audioClip;
      source->volume = sound.volume;
      source->outputAudioMixerGroup = group;
      place.sources.push_back(source);
    }
    soundPlaces.push_back(std::move(place));
  }
}

void AudioManagerUI::Start() {
  if (!duplicate_) LoadSettingsPrefs();
}

void AudioManagerUI::OnEnable() {
  // The token doubles as the subscribed flag, with 0 for none, so enabling twice does not register
  // two handlers.
  if (duplicate_ || cameraToken_) return;
  cameraToken_ = WorldCameraPosition::OnWorldStartedMoving.Add(
      [this](int world, int area) { ActivateInstrument(world, area); });
}

void AudioManagerUI::OnDisable() {
  if (cameraToken_) WorldCameraPosition::OnWorldStartedMoving.Remove(cameraToken_);
  cameraToken_ = 0;
}

void AudioManagerUI::OnDestroy() {
  host::RetractInstance(Instance, this);
}

// The first match in table order wins, so with equal names an effect hides a music layer.
void AudioManagerUI::PlaySFX(std::string_view name) {
  for (SoundPlace& place : soundPlaces) {
    if (place.name() == name) {
      place.Play(false);
      return;
    }
  }
  Log::Error(host::Format("Sound not found: {0}", {name}));
}

void AudioManagerUI::PlayMusic(int worldBeingWatched, int areaBeingWatched, bool instant) {
  (void)worldBeingWatched;  // one world type for every world
  // The float argument selects the overload taking area and speed; two ints would select the
  // camera handler, which ignores its first argument.
  ActivateInstrument(instant ? 0 : areaBeingWatched, fadeSpeed);
  for (SoundPlace* layer : GetMusicOfWorld(worldType)) layer->Play(true);
}

void AudioManagerUI::StopMusic() {
  for (SoundPlace* layer : GetMusicOfWorld(worldType)) layer->Stop();
}

void AudioManagerUI::ActivateInstrument(int worldBeingWatched, int areaBeingWatched) {
  (void)worldBeingWatched;
  ActivateInstrument(areaBeingWatched, fadeSpeed);
}

// With three layers, area 1 fades in layers 0 and 1 and fades out layer 2; area 2 or higher makes
// all three audible. Layers already at their target return at once from the fade.
void AudioManagerUI::ActivateInstrument(int areaBeingWatched, float speed) {
  if (areaBeingWatched < 0) return;
  std::vector<SoundPlace*> layers = GetMusicOfWorld(worldType);
  for (size_t i = 0; i < layers.size(); ++i) {
    if (static_cast<int>(i) > areaBeingWatched)
      StartRoutine(layers[i]->FadeOut(speed));
    else
      StartRoutine(layers[i]->FadeIn(speed));
  }
}

// A layer's position in this result is the lowest area where it is heard, so table order matters.
// Effects are searched too: one whose name contains the world type's name would count as a layer
// and shift the music.
std::vector<SoundPlace*> AudioManagerUI::GetMusicOfWorld(WorldType wType) {
  std::vector<SoundPlace*> layers;
  for (SoundPlace& place : soundPlaces)
    if (ContainsNoCase(place.name(), WorldTypeName(wType))) layers.push_back(&place);
  return layers;
}

void AudioManagerUI::SetParameter(const char* name, bool mute) {
  // Unmuting sets 0 dB, which is unchanged level.
  if (master && master->audioMixer) master->audioMixer->SetFloat(name, mute ? host::kSilentDb : 0.0f);
}

void AudioManagerUI::MuteSFX(bool mute) {
  SetParameter("sfx", mute);
  Prefs::SetInt("SFXMute", mute ? 1 : 0);
}

void AudioManagerUI::MuteMusic(bool mute) {
  SetParameter("music", mute);
  Prefs::SetInt("MusicMute", mute ? 1 : 0);
}

// Uses its own mixer parameter, so lifting it leaves the player's separate effect and music mutes
// as they were.
void AudioManagerUI::MuteAll(bool mute) {
  SetParameter("Master", mute);
}

// Called from Start because the mixer groups are resolved in Awake. A missing key counts as not
// muted, and the mute methods write the value back to the store.
void AudioManagerUI::LoadSettingsPrefs() {
  MuteSFX(Prefs::GetInt("SFXMute", 0) == 1);
  MuteMusic(Prefs::GetInt("MusicMute", 0) == 1);
}

// ---- settings window ----

void AudioSettings::OnEnable() {
  if (muteSFX) {
    // Set without notifying, so showing the stored state does not run the mute handler.
    muteSFX->SetIsOnWithoutNotify(Prefs::GetInt("SFXMute", 0) == 1);
    // The subscription stays when the window is disabled, so the old one is removed here;
    // otherwise each opening would add another handler.
    if (sfxToken_) muteSFX->onValueChanged.Remove(sfxToken_);
    sfxToken_ = muteSFX->onValueChanged.Add([this, alive = std::weak_ptr<char>(alive_)](bool on) {
      // Tested before this is used: alive_ goes away with the component, and the weak pointer then
      // reports it expired.
      if (!alive.expired()) MuteEffects(on);
    });
  }
  if (muteMusic) {
    muteMusic->SetIsOnWithoutNotify(Prefs::GetInt("MusicMute", 0) == 1);
    if (musicToken_) muteMusic->onValueChanged.Remove(musicToken_);
    musicToken_ = muteMusic->onValueChanged.Add([this, alive = std::weak_ptr<char>(alive_)](bool on) {
      if (!alive.expired()) MuteMusic(on);
    });
  }
}

void AudioSettings::MuteEffects(bool mute) {
  if (AudioManagerUI::Instance) AudioManagerUI::Instance->MuteSFX(mute);
}

void AudioSettings::MuteMusic(bool mute) {
  if (AudioManagerUI::Instance) AudioManagerUI::Instance->MuteMusic(mute);
}
