/*
 * Keeps running tweens in a pool of slots and moves them forward once per frame, writing the eased
 * value to a transform, an alpha target or a callback. The Tween factories fill a slot through Add
 * and return a handle with its id and index, which the handle's setters use to find the slot
 * again. Tick passes slots to Advance, which works off the delay, has Begin capture the start,
 * then calls Apply and, at the end, Finish. Callbacks may add or cancel tweens in mid-tick, so
 * code that runs after one must look its slot up again.
 */
#include "host/tween.h"

#include <array>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "host/assert.h"
#include "host/frame_hook.h"
#include "host/log.h"
#include "host/scene.h"
#include "host/time.h"

namespace host {

// TweenHandle befriends this struct, so the file-local functions below can build handles and read
// slot_ while both stay private.
struct TweenAccess {
  static TweenHandle Make(int id, int slot) { return TweenHandle(id, slot); }
  static int SlotOf(const TweenHandle& h) { return h.slot_; }
};

// ---------------------------------------------------------------- easing

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness, joined at 1/2.75, 2/2.75 and 2.5/2.75; each shift of t
// centres one on its lowest point. At t = 0.5 the second applies: (0.5 - 0.5455) squared times
// 7.5625 is 0.0156, plus 0.75 gives 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

struct EaseEntry {
  Ease ease;
  std::string_view name;
};

constexpr std::array<EaseEntry, 28> kEaseNames{{
    {Ease::Linear, "linear"},
    {Ease::InQuad, "easeInQuad"},
    {Ease::OutQuad, "easeOutQuad"},
    {Ease::InOutQuad, "easeInOutQuad"},
    {Ease::InCubic, "easeInCubic"},
    {Ease::OutCubic, "easeOutCubic"},
    {Ease::InOutCubic, "easeInOutCubic"},
    {Ease::InQuart, "easeInQuart"},
    {Ease::OutQuart, "easeOutQuart"},
    {Ease::InOutQuart, "easeInOutQuart"},
    {Ease::InSine, "easeInSine"},
    {Ease::OutSine, "easeOutSine"},
    {Ease::InOutSine, "easeInOutSine"},
    {Ease::InExpo, "easeInExpo"},
    {Ease::OutExpo, "easeOutExpo"},
    {Ease::InOutExpo, "easeInOutExpo"},
    {Ease::InCirc, "easeInCirc"},
    {Ease::OutCirc, "easeOutCirc"},
    {Ease::InOutCirc, "easeInOutCirc"},
    {Ease::InBack, "easeInBack"},
    {Ease::OutBack, "easeOutBack"},
    {Ease::InOutBack, "easeInOutBack"},
    {Ease::InElastic, "easeInElastic"},
    {Ease::OutElastic, "easeOutElastic"},
    {Ease::InOutElastic, "easeInOutElastic"},
    {Ease::InBounce, "easeInBounce"},
    {Ease::OutBounce, "easeOutBounce"},
    {Ease::InOutBounce, "easeInOutBounce"},
}};
static_assert(kEaseNames.size() == static_cast<size_t>(Ease::InOutBounce) + 1, "a name for every Ease");

// The array length is fixed at 28, so a forgotten row would pass the size check: it would be
// zero-filled and read as Linear. Comparing each row with its index catches that, and swapped or
// repeated rows too.
constexpr bool EaseNamesInEnumOrder() {
  for (size_t i = 0; i < kEaseNames.size(); ++i)
    if (static_cast<size_t>(kEaseNames[i].ease) != i) return false;
  return true;
}
static_assert(EaseNamesInEnumOrder(), "kEaseNames lists every Ease once, in enum order");

}  // namespace

float EaseValue(Ease ease, float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  // Some formulas miss their ends: OutExpo would stop at 1 - 2^-10, about 0.999, and leave a
  // finished tween short of its target.
  if (t == 0.0f || t == 1.0f) return t;  // every curve meets its ends exactly
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      float u = -2.0f * t + 2.0f;
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - u * u * u / 2.0f;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1.0f;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      float u = t - 1.0f;
      return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
      float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      // Each half needs its own variable: at t = 0.75, u is 1.5 and 1 - u * u would be negative
      // under the root, while v is 0.5.
      float u = 2.0f * t, v = -2.0f * t + 2.0f;
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - u * u)) / 2.0f : (std::sqrt(1.0f - v * v) + 1.0f) / 2.0f;
    }
    case Ease::InBack:
      // Dips below 0 before rising: at t = 0.5 it is 0.3377 - 0.4254 = -0.0877, so the tweened
      // value briefly moves away from its target.
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      float u = 2.0f * t, v = 2.0f * t - 2.0f;
      return t < 0.5f ? u * u * ((c + 1.0f) * u - c) / 2.0f : (v * v * ((c + 1.0f) * v + c) + 2.0f) / 2.0f;
    }
    case Ease::InElastic: {
      constexpr float c = 2.0f * kPi / 3.0f;
      return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
    }
    case Ease::OutElastic: {
      constexpr float c = 2.0f * kPi / 3.0f;
      return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
    }
    case Ease::InOutElastic: {
      constexpr float c = 2.0f * kPi / 4.5f;
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                      : (std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value outside the enum, which then acts as linear.
  return t;
}

std::string_view EaseName(Ease ease) {
  for (const EaseEntry& e : kEaseNames)
    if (e.ease == ease) return e.name;
  return "linear";
}

// Names must match exactly, case included. On failure out keeps its old value, so a caller can
// preset a default.
bool ParseEase(std::string_view name, Ease& out) {
  for (const EaseEntry& e : kEaseNames)
    if (e.name == name) {
      out = e.ease;
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- the running tweens

namespace {

enum class Kind : uint8_t { Move, MoveLocal, Scale, RotateLocal, Alpha, Value, Value3, Call };
enum class Loop : uint8_t { Once, Repeat, PingPong };

// One bit per axis: 1 is x, 2 is y, 4 is z.
constexpr uint8_t kAllAxes = 7;

// One tween's whole state. Slots are reused, so an index alone doesn't identify a tween; index and
// id together do.
struct Slot {
  int id = 0;  // 0: free
  Kind kind = Kind::Call;
  uint8_t axes = kAllAxes;
  Loop loop = Loop::Once;
  Ease ease = Ease::Linear;
  bool started = false;
  // True when from was given by the caller, which stops Begin from overwriting it with the current
  // value.
  bool hasFrom = false;
  bool reversed = false;
  bool unscaled = false;
  bool fresh = false;  // added during this tick: first ticked next frame
  // Null for a value tween or delayed call without an owner; the transform and alpha kinds need an
  // object.
  GameObject* target = nullptr;
  Vector3 from{0.0f}, to{0.0f};
  Vector3 axis{0.0f, 1.0f, 0.0f};
  Quaternion startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float duration = 0.0f;
  float delay = 0.0f;
  // Time within the current leg, not since the tween began.
  float elapsed = 0.0f;
  int legsLeft = 1;  // legs still to play after this one ends, counting it; < 0 for ever
  std::function<void()> onComplete;
  std::function<void(float)> onValue;
  std::function<void(Vector3)> onValue3;
};

void Tick();
void DropAll() {
  Tween::CancelAll();
}

// Each slot is either live, with a non-zero id and counted in active, or listed once in free. The
// array grows but never shrinks, so an index stays valid, while a pointer or reference may not
// survive an Add.
struct Registry {
  std::vector<Slot> slots;
  std::vector<int> free;
  int nextId = 1;
  int active = 0;
  bool ticking = false;
  FrameHook hook{FramePhase::Tweens, &Tick, &DropAll};
};

Registry& R() {
  static Registry registry;
  return registry;
}

// Drops the tweens of an object that is being destroyed, whichever way it goes.
class TweenWatch : public Component {
 protected:
  // The bool picks the overload that covers the whole object; an int there would be taken as a
  // tween id.
  void OnDestroy() override { Tween::Cancel(gameObject(), false); }
};

// Call it once per live tween: a second call would list the index twice in free and let two tweens
// share a slot. Clearing the functions drops what they captured now, not at the slot's next use.
void Release(int index) {
  Registry& r = R();
  Slot& s = r.slots[index];
  s.id = 0;
  s.target = nullptr;
  s.onComplete = nullptr;
  s.onValue = nullptr;
  s.onValue3 = nullptr;
  r.free.push_back(index);
  --r.active;
}

TweenHandle Add(Kind kind, GameObject* target, float duration) {
  Registry& r = R();
  r.hook.Attach();
  int index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<int>(r.slots.size());
    r.slots.emplace_back();
  }
  Slot& s = r.slots[index];
  s = Slot{};
  s.id = r.nextId;
  // Ids stay positive on wrap-around, as 0 marks a free slot and -1 an empty handle.
  r.nextId = r.nextId == INT_MAX ? 1 : r.nextId + 1;
  s.kind = kind;
  s.target = target;
  // Negative and NaN durations fail the comparison and become 0, which Advance finishes in a
  // single step.
  s.duration = duration > 0.0f ? duration : 0.0f;
  // A tween added from a callback may land in a slot the running Tick hasn't reached yet; the mark
  // keeps it from being charged for time before it existed.
  s.fresh = r.ticking;
  ++r.active;
  if (target && !target->GetComponent<TweenWatch>()) target->AddComponent<TweenWatch>();
  return TweenAccess::Make(s.id, index);
}

bool Usable(GameObject* object, const char* what) {
  if (!PUX_ASSERT(object, "a Tween of an object was asked for with none (a reference not wired?)")) {
    Log::Error(std::string("Tween ") + what + " needs an object; none was given");
    return false;
  }
  return !object->destroyed();  // an object on its way out gets no new tween
}

// A refused object yields the default handle, whose id of -1 turns later setter calls into no-ops.
TweenHandle AddTransform(Kind kind, GameObject* object, Vector3 to, uint8_t axes, float duration,
                         const char* what) {
  if (!Usable(object, what)) return {};
  TweenHandle h = Add(kind, object, duration);
  Slot& s = R().slots[TweenAccess::SlotOf(h)];
  s.to = to;
  s.axes = axes;
  return h;
}

Vector3 Current(const Slot& s) {
  Transform* t = s.target->transform();
  switch (s.kind) {
    case Kind::Move:
      return t->position();
    case Kind::MoveLocal:
      return t->localPosition;
    case Kind::Scale:
      return t->localScale;
    default:
      return s.from;
  }
}

// Axes outside the mask keep the object's present value, so MoveLocalX and MoveLocalY can run
// together on one object. With axes = 4 only i = 2 passes and z alone is replaced.
Vector3 Masked(Vector3 current, Vector3 value, uint8_t axes) {
  for (int i = 0; i < 3; ++i)
    if (axes & (1 << i)) current[i] = value[i];
  return current;
}

IAlphaTarget* AlphaOf(GameObject* object) {
  return object->GetComponent<IAlphaTarget>();
}

// Runs once, after the delay, so a start captured here includes any movement made while the tween
// waited. Repeated legs all begin from this same start.
void Begin(Slot& s) {
  s.started = true;
  switch (s.kind) {
    case Kind::Move:
    case Kind::MoveLocal:
    case Kind::Scale:
      if (!s.hasFrom) s.from = Current(s);
      break;
    case Kind::RotateLocal:
      s.startRotation = s.target->transform()->localRotation;
      break;
    case Kind::Alpha:
      if (!s.hasFrom)
        if (IAlphaTarget* a = AlphaOf(s.target)) s.from.x = a->GetAlpha();
      break;
    default:
      break;
  }
}

// Sets the tweened value at leg progress p in [0, 1].
void Apply(int index, float p) {
  Slot& s = R().slots[index];
  // A backward leg retraces the forward curve: with InQuad, p = 0.25 reversed gives 0.75 squared,
  // 0.5625.
  float e = EaseValue(s.ease, s.reversed ? 1.0f - p : p);
  Vector3 v = s.from + (s.to - s.from) * e;
  switch (s.kind) {
    case Kind::Move: {
      Transform* t = s.target->transform();
      t->SetPosition(Masked(t->position(), v, s.axes));
      break;
    }
    case Kind::MoveLocal: {
      Transform* t = s.target->transform();
      t->localPosition = Masked(t->localPosition, v, s.axes);
      break;
    }
    case Kind::Scale: {
      Transform* t = s.target->transform();
      t->localScale = Masked(t->localScale, v, s.axes);
      break;
    }
    case Kind::RotateLocal:
      // Built from the start rotation each tick, so rounding errors don't pile up; multiplying on
      // the right turns about the object's own axis.
      s.target->transform()->localRotation = s.startRotation * AngleAxis(v.x, s.axis);
      break;
    case Kind::Alpha:
      if (IAlphaTarget* a = AlphaOf(s.target)) a->SetAlpha(v.x);
      break;
    case Kind::Value:
      if (s.onValue) s.onValue(v.x);  // may add tweens: s is not used afterwards
      break;
    case Kind::Value3:
      if (s.onValue3) s.onValue3(v);
      break;
    case Kind::Call:
      break;
  }
}

// The action is moved out first because Release clears it. It runs last, so it finds this tween
// gone and may start another in the same slot.
void Finish(int index) {
  std::function<void()> done = std::move(R().slots[index].onComplete);
  Release(index);
  if (done) done();
}

// The slot may be released (or reused by a tween added in a callback) after any Apply.
bool StillThere(int index, int id) {
  return R().slots[index].id == id;
}

void Advance(int index, float dt) {
  Registry& r = R();
  Slot* s = &r.slots[index];
  int id = s->id;
  if (s->delay > 0.0f) {
    s->delay -= dt;
    if (s->delay > 0.0f) return;
    // Time past the end of the delay goes to the first leg: a 0.10 s delay and a 0.25 s tick leave
    // 0.15 s.
    dt = -s->delay;
    s->delay = 0.0f;
  }
  if (!s->started) Begin(*s);
  s->elapsed += dt;
  // A zero duration can't be divided by below, so the tween goes straight to its end value and
  // finishes, whatever its loop setting.
  if (s->duration <= 0.0f) {
    Apply(index, 1.0f);
    if (StillThere(index, id)) Finish(index);
    return;
  }
  // One value per tick: a leg that ends exactly on this tick shows its end; one that ended earlier in
  // the tick hands its leftover time to the next leg.
  while (s->elapsed >= s->duration) {
    if (s->legsLeft == 1) {
      Apply(index, 1.0f);
      if (StillThere(index, id)) Finish(index);
      return;
    }
    if (s->legsLeft > 0) --s->legsLeft;
    float left = s->elapsed - s->duration;
    if (s->legsLeft < 0 && left >= s->duration) {
      // Endless and more than a leg behind: skip whole legs at once.
      float legs = std::floor(left / s->duration);
      left -= legs * s->duration;
      // An even number of skipped legs keeps the direction. With 1 s legs and elapsed = 3.5, left
      // is 2.5: two legs are skipped, 0.5 remains, and only the leg that just ended flips the
      // direction below.
      if (s->loop == Loop::PingPong && std::fmod(legs, 2.0f) == 1.0f) s->reversed = !s->reversed;
    }
    s->elapsed = left;
    if (left == 0.0f) {
      Apply(index, 1.0f);
      if (!StillThere(index, id)) return;
      // A callback in Apply may have grown the array and moved the slots, so the pointer is
      // fetched anew.
      s = &r.slots[index];
      if (s->loop == Loop::PingPong) s->reversed = !s->reversed;
      return;
    }
    if (s->loop == Loop::PingPong) s->reversed = !s->reversed;
  }
  Apply(index, s->elapsed / s->duration);
}

void Tick() {
  Registry& r = R();
  r.ticking = true;
  // Slots appended by callbacks lie past this count and wait for the next frame.
  size_t count = r.slots.size();
  for (size_t i = 0; i < count; ++i) {
    Slot& s = r.slots[i];
    if (s.id == 0 || s.fresh) continue;
    // Catches an object already marked destroyed while its tweens are still registered; advancing
    // them would write to it.
    if (s.target && s.target->destroyed()) {
      Release(static_cast<int>(i));
      continue;
    }
    Advance(static_cast<int>(i), s.unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  for (Slot& s : r.slots) s.fresh = false;
  r.ticking = false;
}

// A bare id carries no index, so this scans the slots. Ids of 0 and below are turned away first,
// since 0 would match a free slot.
Slot* Find(int id) {
  if (id <= 0) return nullptr;
  for (Slot& s : R().slots)
    if (s.id == id) return &s;
  return nullptr;
}

int IndexOf(const Slot* s) {
  return static_cast<int>(s - R().slots.data());
}

// The slot a handle names, while its tween lives.
Slot* Live(int id, int slot) {
  Registry& r = R();
  if (slot < 0 || slot >= static_cast<int>(r.slots.size()) || id <= 0) return nullptr;
  Slot& s = r.slots[slot];
  // The id tells a stale handle from the tween that now holds its slot.
  return s.id == id ? &s : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- TweenHandle

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Slot* s = Live(id_, slot_)) s->ease = ease;
  return *this;
}

// Ignored once Begin has run.
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (Slot* s = Live(id_, slot_))
    if (!s->started) s->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> action) {
  if (Slot* s = Live(id_, slot_)) s->onComplete = std::move(action);
  return *this;
}

TweenHandle& TweenHandle::SetLoopPingPong(int roundTrips) {
  if (Slot* s = Live(id_, slot_)) {
    s->loop = Loop::PingPong;
    // Counted in legs, two to a round trip: 3 trips make 6 legs, and 0 is raised to 1 trip. A
    // later SetRepeat replaces both the loop kind and the count.
    s->legsLeft = roundTrips < 0 ? -1 : 2 * (roundTrips < 1 ? 1 : roundTrips);
  }
  return *this;
}

TweenHandle& TweenHandle::SetRepeat(int plays) {
  if (Slot* s = Live(id_, slot_)) {
    s->loop = Loop::Repeat;
    s->legsLeft = plays < 0 ? -1 : (plays < 1 ? 1 : plays);
  }
  return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
  if (Slot* s = Live(id_, slot_)) s->unscaled = ignore;
  return *this;
}

// Before the start this replaces the capture in Begin; on a running tween it changes the value
// from the next Apply on.
TweenHandle& TweenHandle::SetFrom(Vector3 from) {
  if (Slot* s = Live(id_, slot_)) {
    s->from = from;
    s->hasFrom = true;
  }
  return *this;
}

TweenHandle& TweenHandle::SetFrom(float from) {
  return SetFrom(Vector3(from, 0.0f, 0.0f));
}

// ---------------------------------------------------------------- Tween

TweenHandle Tween::Move(GameObject* o, Vector3 to, float d) {
  return AddTransform(Kind::Move, o, to, kAllAxes, d, "Move");
}
TweenHandle Tween::MoveZ(GameObject* o, float to, float d) {
  return AddTransform(Kind::Move, o, {0, 0, to}, 4, d, "MoveZ");
}

TweenHandle Tween::MoveLocal(GameObject* o, Vector3 to, float d) {
  return AddTransform(Kind::MoveLocal, o, to, kAllAxes, d, "MoveLocal");
}
TweenHandle Tween::MoveLocalX(GameObject* o, float to, float d) {
  return AddTransform(Kind::MoveLocal, o, {to, 0, 0}, 1, d, "MoveLocalX");
}
TweenHandle Tween::MoveLocalY(GameObject* o, float to, float d) {
  return AddTransform(Kind::MoveLocal, o, {0, to, 0}, 2, d, "MoveLocalY");
}

TweenHandle Tween::Scale(GameObject* o, Vector3 to, float d) {
  return AddTransform(Kind::Scale, o, to, kAllAxes, d, "Scale");
}
TweenHandle Tween::ScaleX(GameObject* o, float to, float d) {
  return AddTransform(Kind::Scale, o, {to, 0, 0}, 1, d, "ScaleX");
}
TweenHandle Tween::ScaleY(GameObject* o, float to, float d) {
  return AddTransform(Kind::Scale, o, {0, to, 0}, 2, d, "ScaleY");
}

TweenHandle Tween::RotateAroundLocal(GameObject* o, Vector3 axis, float degrees, float d) {
  // Checked before normalize, which would turn a zero axis into NaNs.
  if (!PUX_ASSERT(glm::length(axis) > 0.0f, "Tween::RotateAroundLocal needs a non-zero axis")) return {};
  TweenHandle h = AddTransform(Kind::RotateLocal, o, {degrees, 0, 0}, kAllAxes, d, "RotateAroundLocal");
  // Null when AddTransform refused the object and returned an empty handle.
  if (Slot* s = Live(h.id(), TweenAccess::SlotOf(h))) {
    s->axis = glm::normalize(axis);
    s->hasFrom = true;  // turns from 0 degrees
  }
  return h;
}

TweenHandle Tween::Alpha(GameObject* o, float to, float d) {
  if (!Usable(o, "Alpha")) return {};
  if (!PUX_ASSERT(AlphaOf(o),
                  "Tween::Alpha on an object with nothing that fades (no IAlphaTarget component)")) {
    Log::Error("Tween Alpha: '" + o->name + "' is left as it is");
    return {};
  }
  return AddTransform(Kind::Alpha, o, {to, 0, 0}, kAllAxes, d, "Alpha");
}

TweenHandle Tween::Value(GameObject* owner, float from, float to, float d,
                         std::function<void(float)> onUpdate) {
  // A null owner is allowed here, unlike for the transform tweens. Nothing calls onUpdate until
  // the tween is ticked.
  if (owner && owner->destroyed()) return {};
  TweenHandle h = Add(Kind::Value, owner, d);
  Slot& s = R().slots[TweenAccess::SlotOf(h)];
  s.from = {from, 0, 0};
  s.to = {to, 0, 0};
  s.hasFrom = true;
  s.onValue = std::move(onUpdate);
  return h;
}

TweenHandle Tween::Value(GameObject* owner, Vector3 from, Vector3 to, float d,
                         std::function<void(Vector3)> onUpdate) {
  if (owner && owner->destroyed()) return {};
  TweenHandle h = Add(Kind::Value3, owner, d);
  Slot& s = R().slots[TweenAccess::SlotOf(h)];
  s.from = from;
  s.to = to;
  s.hasFrom = true;
  s.onValue3 = std::move(onUpdate);
  return h;
}

TweenHandle Tween::DelayedCall(float seconds, std::function<void()> action) {
  return DelayedCall(nullptr, seconds, std::move(action));
}

// The wait is the tween's duration and the action its completion, so SetOnComplete on this handle
// replaces the action, and cancelling with callOnComplete runs it early.
TweenHandle Tween::DelayedCall(GameObject* owner, float seconds, std::function<void()> action) {
  if (owner && owner->destroyed()) return {};
  TweenHandle h = Add(Kind::Call, owner, seconds);
  R().slots[TweenAccess::SlotOf(h)].onComplete = std::move(action);
  return h;
}

bool Tween::Cancel(int id, bool callOnComplete) {
  Slot* s = Find(id);
  if (!s) return false;
  if (callOnComplete)
    Finish(IndexOf(s));
  else
    Release(IndexOf(s));
  return true;
}

// Never runs the completion action; a mismatched owner leaves the tween running.
bool Tween::Cancel(GameObject* object, int id) {
  Slot* s = Find(id);
  if (!s || !object || s->target != object) return false;
  Release(IndexOf(s));
  return true;
}

int Tween::Cancel(GameObject* object, bool callOnComplete) {
  if (!object) return 0;
  Registry& r = R();
  int n = 0;
  // Works by index and re-reads the size, as a completion action may add slots during the loop.
  for (size_t i = 0; i < r.slots.size(); ++i) {
    if (r.slots[i].id == 0 || r.slots[i].target != object) continue;
    ++n;
    if (callOnComplete)
      Finish(static_cast<int>(i));
    else
      Release(static_cast<int>(i));
  }
  return n;
}

// Runs no completion actions, and keeps the slots allocated for reuse.
void Tween::CancelAll() {
  Registry& r = R();
  for (size_t i = 0; i < r.slots.size(); ++i)
    if (r.slots[i].id != 0) Release(static_cast<int>(i));
}

bool Tween::IsTweening(int id) {
  return Find(id) != nullptr;
}

bool Tween::IsTweening(GameObject* object) {
  if (!object) return false;
  for (const Slot& s : R().slots)
    if (s.id != 0 && s.target == object) return true;
  return false;
}

int Tween::activeCount() {
  return R().active;
}

}  // namespace host
