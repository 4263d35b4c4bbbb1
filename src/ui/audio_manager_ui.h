#pragma once
// All game sound: effects played by name from the sound table, and the music of the current world
// type as looping layers that all play together; the watched area decides how many are audible
// (area 0 the first layer, each higher area one more). Effects and music can each be muted by the
// player (kept in the settings store); MuteAll silences everything for ads and the loading screen
// without keeping it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio.h"
#include "host/event.h"
#include "host/routine.h"
#include "host/scene.h"

namespace host::ui {
class Toggle;
}

struct GameSound {
  std::string name;
  std::shared_ptr<const host::AudioClip> audioClip;
  float pitchRange = 0.1f;   // each play uses pitch 1 + a float in [−pitchRange, pitchRange]
  float volume = 1.0f;       // playing volume and the target of fade-ins
  int necessarySources = 1;  // how many plays can overlap; 0 counts as 1
};

// The sound table, as content/sounds.json holds it.
struct ScriptableSoundFont {
  std::vector<GameSound> gameSounds;   // effects
  std::vector<GameSound> musicSounds;  // music layers

  // Reads the table and opens every clip (paths relative to the assets folder): effects are decoded
  // when first played, music layers stream. False, with an error
  // line naming the file and the field, when anything is missing or wrong; out is left unchanged then.
  static bool Load(const std::string& jsonPath, ScriptableSoundFont& out);
  static std::string DefaultPath();  // the game's content/sounds.json
};

// One table entry with its own sources, used in turn.
struct SoundPlace {
  std::vector<host::AudioSource*> sources;
  GameSound sound;
  int currentIndex = 0;  // the source the next play uses

  const std::string& name() const { return sound.name; }
  // Loop: restart the next source looping. Otherwise the next source plays the clip once, cutting what
  // that source still played (so at most sources.size() plays overlap, the oldest cut first).
  void Play(bool loop);
  void Stop();
  void SetVolume(float volume);
  // Timed routines on game time: they stand still while the game is paused.
  host::Routine FadeIn(float speed);
  host::Routine FadeOut(float speed);
};

enum class WorldType { Overworld = 0 };
const char* WorldTypeName(WorldType type);

class AudioManagerUI : public host::Component {
 public:
  static inline AudioManagerUI* Instance = nullptr;

  // Default to the current audio system's "sfx", "music" and "Master" groups.
  host::AudioMixerGroup* sfxMixer = nullptr;
  host::AudioMixerGroup* musicMixer = nullptr;
  host::AudioMixerGroup* master = nullptr;
  ScriptableSoundFont soundFont;
  float fadeSpeed = 1.0f;  // seconds a layer takes to fade fully in or out
  WorldType worldType = WorldType::Overworld;
  // Effects, then music layers, in table order. Built once at creation; never resized after.
  std::vector<SoundPlace> soundPlaces;

  void PlaySFX(std::string_view name);
  // instant: only layer 0 fades in (the game's start); otherwise the watched area's layers.
  void PlayMusic(int worldBeingWatched, int areaBeingWatched, bool instant);
  void StopMusic();
  // The camera's world-started-moving handler: the layers of the area, fading with fadeSpeed.
  void ActivateInstrument(int worldBeingWatched, int areaBeingWatched);
  // Layers up to the area fade in, those above fade out, over speed seconds; negative area: nothing.
  void ActivateInstrument(int areaBeingWatched, float speed);
  // Places whose name contains the world type's name (any case), in table order.
  std::vector<SoundPlace*> GetMusicOfWorld(WorldType wType);

  // Kept in the settings store ("SFXMute", "MusicMute").
  void MuteSFX(bool mute);
  void MuteMusic(bool mute);
  // Not kept.
  void MuteAll(bool mute);
  void LoadSettingsPrefs();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildPlaces(const std::vector<GameSound>& sounds, host::AudioMixerGroup* group);
  void SetParameter(const char* name, bool mute);

  bool duplicate_ = false;
  host::EventToken cameraToken_ = 0;
};

// The settings window's two mute toggles.
class AudioSettings : public host::Component {
 public:
  host::ui::Toggle* muteSFX = nullptr;
  host::ui::Toggle* muteMusic = nullptr;

  void MuteEffects(bool mute);
  void MuteMusic(bool mute);

 protected:
  void OnEnable() override;

 private:
  host::EventToken sfxToken_ = 0;
  host::EventToken musicToken_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);  // the toggles may outlive this component
};
