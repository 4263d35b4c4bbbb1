/*
 * Plays one clip at a time by writing scale, rotation, position, alpha and sprite relative to a
 * saved rest pose. Play saves that pose, Advance moves the clock and Apply writes the values for
 * the current time. RestorePose puts the object back before another clip starts, on Stop and on
 * disable.
 */
#include "host/animator.h"

#include <algorithm>
#include <cmath>

#include "host/log.h"
#include "host/sprite_renderer.h"
#include "host/time.h"

namespace host {
namespace {

// Needs a non-empty list sorted by time: both ends are read unchecked, and the loop takes the
// first key that is not earlier than t. With alpha 1 at 0 s and alpha 0 at 2 s, t = 0.5 gives f =
// 0.25 and alpha 0.75.
AnimationKey Sample(const std::vector<AnimationKey>& keys, float t) {
  if (t <= keys.front().time) return keys.front();
  if (t >= keys.back().time) return keys.back();
  for (size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey& a = keys[i - 1];
    const AnimationKey& b = keys[i];
    if (t > b.time) continue;
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1.0f;
    AnimationKey k;
    k.time = t;
    k.scale = glm::mix(a.scale, b.scale, f);
    k.rotationZ = a.rotationZ + (b.rotationZ - a.rotationZ) * f;
    k.alpha = a.alpha + (b.alpha - a.alpha) * f;
    k.offset = glm::mix(a.offset, b.offset, f);
    return k;
  }
  return keys.back();
}

}  // namespace

void SpriteAnimator::AddClip(AnimationClip clip) {
  std::sort(clip.keys.begin(), clip.keys.end(),
            [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
  for (auto& c : clips)
    if (c.name == clip.name) {
      // Replacing in place leaves the positions of all clips unchanged, so current_ still refers
      // to the same name.
      c = std::move(clip);
      return;
    }
  clips.push_back(std::move(clip));
}

const AnimationClip* SpriteAnimator::FindClip(std::string_view name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

SpriteRenderer* SpriteAnimator::Target() {
  return target ? target : gameObject()->GetComponent<SpriteRenderer>();
}

void SpriteAnimator::Awake() {
  // Clips put straight into the public list never went through AddClip, so their keys are sorted
  // here for Sample.
  for (auto& c : clips)
    std::sort(c.keys.begin(), c.keys.end(),
              [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
}

void SpriteAnimator::OnEnable() {
  if (!defaultClip.empty()) Play(defaultClip);
}

void SpriteAnimator::OnDisable() {
  // Like restarting a state machine: the next activation starts from the rest pose.
  RestorePose();
  playing_ = false;
}

bool SpriteAnimator::Play(std::string_view name) {
  int index = -1;
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) index = static_cast<int>(i);
  if (index < 0) {
    Log::Error("animator on " + gameObject()->name + ": no clip named \"" + std::string(name) + "\"");
    return false;
  }
  // Must come before the rest values are saved. Otherwise a clip started while another holds the
  // scale at 1.5 would take 1.5 as its rest, and the object would drift with each restart.
  RestorePose();
  Transform* t = transform();
  restScale_ = t->localScale;
  restRotation_ = t->localRotation;
  restPosition_ = t->localPosition;
  if (SpriteRenderer* sr = Target()) {
    restAlpha_ = sr->color.a;
    restSprite_ = sr->sprite;
  }
  poseSaved_ = true;
  current_ = index;
  playing_ = true;
  time_ = 0.0f;
  Apply();
  return true;
}

void SpriteAnimator::Stop() {
  RestorePose();
  playing_ = false;
}

void SpriteAnimator::RestorePose() {
  // A saved pose is restored once, so disabling the object after Stop does not overwrite changes
  // made to it in between.
  if (!poseSaved_) return;
  Transform* t = transform();
  const AnimationClip* clip = current_ >= 0 ? &clips[static_cast<size_t>(current_)] : nullptr;
  // Only what the clip itself drives is put back; a clip with frames but no keys leaves the
  // transform and alpha as other code has set them.
  if (clip && !clip->keys.empty()) {
    t->localScale = restScale_;
    t->localRotation = restRotation_;
    t->localPosition = restPosition_;
  }
  if (SpriteRenderer* sr = Target()) {
    if (clip && !clip->keys.empty()) sr->color.a = restAlpha_;
    if (clip && !clip->frames.empty()) sr->sprite = restSprite_;
  }
  poseSaved_ = false;
}

bool SpriteAnimator::IsPlaying(std::string_view name) const {
  return isPlaying() && currentClip() == name;
}

std::string SpriteAnimator::currentClip() const {
  return current_ >= 0 && static_cast<size_t>(current_) < clips.size()
             ? clips[static_cast<size_t>(current_)].name
             : "";
}

float SpriteAnimator::currentClipLength() const {
  return current_ >= 0 && static_cast<size_t>(current_) < clips.size()
             ? clips[static_cast<size_t>(current_)].length
             : 0.0f;
}

float SpriteAnimator::GetClipLength(std::string_view name) const {
  const AnimationClip* c = FindClip(name);
  return c ? c->length : 0.0f;
}

void SpriteAnimator::Update() {
  Advance((useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed);
}

void SpriteAnimator::Advance(float dt) {
  if (!isPlaying()) return;
  const AnimationClip& clip = clips[static_cast<size_t>(current_)];
  // A negative step counts as zero, so a negative speed holds the clip still instead of running it
  // backwards.
  time_ += std::max(0.0f, dt);
  if (clip.length <= 0.0f || time_ >= clip.length) {
    if (clip.loop && clip.length > 0.0f) {
      // Keeps the overshoot so that loops stay in time: with a length of 1 s, 1.25 s continues at
      // 0.25 s.
      time_ = std::fmod(time_, clip.length);
    } else {
      time_ = std::max(0.0f, clip.length);
      Apply();  // the last pose stays
      // The rest pose stays saved after the end, so a later Stop or Play can still undo the last
      // pose.
      playing_ = false;
      return;
    }
  }
  Apply();
}

void SpriteAnimator::Apply() {
  const AnimationClip& clip = clips[static_cast<size_t>(current_)];
  SpriteRenderer* sr = Target();
  if (!clip.keys.empty()) {
    AnimationKey k = Sample(clip.keys, time_);
    Transform* t = transform();
    // Always worked out from the rest values, not from the present ones, so the factors do not
    // pile up from frame to frame.
    t->localScale = restScale_ * k.scale;
    t->localRotation = restRotation_ * AngleAxis(k.rotationZ, {0, 0, 1});
    t->localPosition = restPosition_ + k.offset;
    if (sr) sr->color.a = restAlpha_ * k.alpha;
  }
  if (!clip.frames.empty() && sr) {
    size_t n = clip.frames.size();
    float per = clip.length > 0 ? clip.length / static_cast<float>(n) : 1.0f;
    // With 4 frames over 1 s, each lasts 0.25 s and 0.6 s shows index 2. At exactly 1 s the
    // division gives 4, which the minimum brings back to 3.
    size_t i = std::min(n - 1, static_cast<size_t>(time_ / per));
    sr->sprite = clip.frames[i];
  }
}

}  // namespace host
