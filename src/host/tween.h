#pragma once
// Tweens: a value driven from a start to an end over a duration along an easing curve, ticked in the
// frame's Tweens phase on game time (or real time when asked).
//
//   int id = Tween::Scale(go, Vector3(1), 0.25f).SetEase(Ease::OutBack).SetOnComplete(fn);
//   Tween::Cancel(id);
//
// A tween on an object captures its start value when it starts (after its delay) and is dropped,
// without touching the object again, as soon as the object is being destroyed. Tweens live as long as
// the frame loop that ticks them.
#include <functional>
#include <string_view>

#include "host/math.h"

namespace host {

class GameObject;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,  // keep last: the name table in tween.cpp checks its size against it
};

// The curve at t in [0, 1] (clamped): 0 at 0 and 1 at 1; back and elastic curves overshoot between.
float EaseValue(Ease ease, float t);
// Names as content files write them: "linear", "easeInQuad", "easeOutBack", ...
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

// What an alpha tween fades: images, sprites, groups of UI elements.
class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

// Names a tween and sets it up; the setters do nothing once the tween is gone.
class TweenHandle {
 public:
  TweenHandle() = default;

  int id() const { return id_; }  // -1 when no tween was started
  operator int() const { return id_; }

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetOnComplete(std::function<void()> action);
  // Back and forth; roundTrips < 0 for ever. Ends where it started.
  TweenHandle& SetLoopPingPong(int roundTrips = -1);
  // Plays this many times from the start; plays < 0 for ever.
  TweenHandle& SetRepeat(int plays = -1);
  // Real time: runs on while the game-time scale is 0.
  TweenHandle& SetIgnoreTimeScale(bool ignore = true);
  // Starts from this value instead of the current one.
  TweenHandle& SetFrom(Vector3 from);
  TweenHandle& SetFrom(float from);

 private:
  friend struct TweenAccess;
  TweenHandle(int id, int slot) : id_(id), slot_(slot) {}
  int id_ = -1;
  int slot_ = -1;
};

class Tween {
 public:
  // World position.
  static TweenHandle Move(GameObject* object, Vector3 to, float duration);
  static TweenHandle MoveZ(GameObject* object, float to, float duration);
  // Local position.
  static TweenHandle MoveLocal(GameObject* object, Vector3 to, float duration);
  static TweenHandle MoveLocalX(GameObject* object, float to, float duration);
  static TweenHandle MoveLocalY(GameObject* object, float to, float duration);
  // Local scale.
  static TweenHandle Scale(GameObject* object, Vector3 to, float duration);
  static TweenHandle ScaleX(GameObject* object, float to, float duration);
  static TweenHandle ScaleY(GameObject* object, float to, float duration);
  // Turns the object by degrees around an axis of its own (local) frame, from its rotation at start.
  static TweenHandle RotateAroundLocal(GameObject* object, Vector3 axis, float degrees, float duration);
  // Fades the object's IAlphaTarget component.
  static TweenHandle Alpha(GameObject* object, float to, float duration);
  // Calls onUpdate with the value every tick. The owner (may be null) ties the tween to an object:
  // it is cancelled with the owner and by Cancel(owner).
  static TweenHandle Value(GameObject* owner, float from, float to, float duration,
                           std::function<void(float)> onUpdate);
  static TweenHandle Value(GameObject* owner, Vector3 from, Vector3 to, float duration,
                           std::function<void(Vector3)> onUpdate);
  // Runs the action after the seconds (game time unless SetIgnoreTimeScale).
  static TweenHandle DelayedCall(float seconds, std::function<void()> action);
  static TweenHandle DelayedCall(GameObject* owner, float seconds, std::function<void()> action);

  // Cancelling leaves the value where it is; with callOnComplete the completion action still runs.
  static bool Cancel(int id, bool callOnComplete = false);
  // Only if that tween belongs to the object.
  static bool Cancel(GameObject* object, int id);
  // Every tween of the object; returns how many.
  static int Cancel(GameObject* object, bool callOnComplete = false);
  static void CancelAll();

  static bool IsTweening(int id);
  static bool IsTweening(GameObject* object);
  static int activeCount();
};

}  // namespace host
