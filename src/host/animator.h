#pragma once
// A sprite animator: named clips of sprite frames and/or keys of scale, rotation and alpha over
// time, played one at a time on the object. It serves both as a clip player (Play a clip by name,
// ask whether it still plays) and as a small state machine (the current state and its length).
#include <string>
#include <string_view>
#include <vector>

#include "host/render.h"
#include "host/scene.h"

namespace host {

class SpriteRenderer;

struct AnimationKey {
  float time = 0.0f;
  Vector3 scale{1.0f};     // multiplies the scale the object had when the clip started
  float rotationZ = 0.0f;  // degrees added around the local Z axis
  float alpha = 1.0f;      // multiplies the sprite colour's alpha
  Vector3 offset{0.0f};    // added to the local position
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  // Shown one after another, each for length / frames.size().
  std::vector<Sprite> frames;
  // Interpolated linearly; before the first key the first applies, after the last the last.
  std::vector<AnimationKey> keys;
};

class SpriteAnimator : public Component {
 public:
  std::vector<AnimationClip> clips;
  // Played when the object is activated; empty = none.
  std::string defaultClip;
  float speed = 1.0f;
  bool useUnscaledTime = false;
  // Where frames and alpha go; the SpriteRenderer on the same object when null.
  SpriteRenderer* target = nullptr;

  void AddClip(AnimationClip clip);
  const AnimationClip* FindClip(std::string_view name) const;
  // Starts the clip from its beginning; false (and a log line) for an unknown name.
  bool Play(std::string_view name);
  // Stops and puts the object back in the pose it had before the clip.
  void Stop();
  // A non-looping clip plays until its length has passed.
  bool isPlaying() const { return current_ >= 0 && playing_; }
  bool IsPlaying(std::string_view name) const;
  // Name of the current clip (kept after it ended), empty before any.
  std::string currentClip() const;
  // Length in seconds of the current clip, and of a clip by name; 0 when there is none.
  float currentClipLength() const;
  float GetClipLength(std::string_view name) const;
  // Advances by dt seconds (Update does this with the frame's delta).
  void Advance(float dt);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Apply();
  void RestorePose();
  SpriteRenderer* Target();

  int current_ = -1;
  bool playing_ = false;
  float time_ = 0.0f;
  bool poseSaved_ = false;
  Vector3 restScale_{1.0f};
  Quaternion restRotation_{1, 0, 0, 0};
  Vector3 restPosition_{0.0f};
  float restAlpha_ = 1.0f;
  Sprite restSprite_;
};

}  // namespace host
