/*
 * Simulates particles in world space and draws each as a quad facing the camera. Play resets the
 * emission cycle; Simulate then ages the particles already out, removes the expired ones and emits
 * what bursts and the rate owe, all through Emit. Emission and flight are separate: after Stop or
 * the end of a cycle, the remaining particles still move and fade.
 */
#include "host/particles.h"

#include <algorithm>
#include <cmath>

#include "host/camera.h"
#include "host/random.h"
#include "host/time.h"

namespace host {
namespace {

// Takes the bounds in either order; equal bounds use up no random number.
float Between(float a, float b) {
  return a == b ? a : Random::Range(std::min(a, b), std::max(a, b));
}

// A unit direction in a cone of half-angle coneDegrees around axis.
Vector3 ConeDirection(Vector3 axis, float coneDegrees) {
  float cosMax = std::cos(glm::radians(std::clamp(coneDegrees, 0.0f, 180.0f)));
  // Choosing z evenly between the cosine and 1 spreads directions evenly over the cone's cap. 90
  // degrees gives z from 0 to 1, a half sphere; 180 gives -1 to 1, the whole one.
  float z = Random::Range(cosMax, 1.0f);
  float phi = Random::Range(0.0f, 6.2831853f);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  Vector3 local(r * std::cos(phi), r * std::sin(phi), z);
  Vector3 a = glm::length(axis) > 0 ? glm::normalize(axis) : Vector3(0, 1, 0);
  // The helper must not be parallel to the axis, or the cross product would be zero and could not
  // be normalized.
  Vector3 helper = std::abs(a.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  Vector3 u = glm::normalize(glm::cross(helper, a));
  Vector3 v = glm::cross(a, u);
  return u * local.x + v * local.y + a * local.z;
}

// White, round and soft-edged: what a particle without a sprite looks like.
const Texture* SoftDot(Renderer& renderer) {
  constexpr const char* kName = "builtin/soft-dot";
  if (const Texture* t = renderer.FindTexture(kName)) return t;
  constexpr int n = 32;
  std::vector<uint8_t> px(n * n * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // The factor 1.6 keeps the dot opaque up to 0.375 of its radius (0.625 * 1.6 = 1), from
      // where it fades to zero at the rim.
      px[(y * n + x) * 4 + 3] = static_cast<uint8_t>(std::lround(std::min(1.0f, a * 1.6f) * 255));
    }
  return renderer.CreateTexture(kName, n, n, std::move(px));
}

}  // namespace

void ParticleSystem::Start() {
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Play() {
  // Does nothing during emission; otherwise the cycle restarts and particles already out stay.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  rateDebt_ = 0.0f;
  nextBurst_ = 0;
  // Simulate walks the bursts with a single index, so they must be in time order.
  std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
  // Bursts at time zero come out at once, so a burst played this frame is seen this frame.
  Simulate(0.0f);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Vector3 origin = transform()->position();
  Vector3 axis = transform()->up();
  // Particles beyond maxParticles are dropped, not emitted later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = ConeDirection(axis, coneAngle) * Between(startSpeedMin, startSpeedMax);
    p.age = 0.0f;
    // The minimum keeps the divisions by lifetime in ColorAt and SizeAt away from zero.
    p.lifetime = std::max(1e-3f, Between(startLifetimeMin, startLifetimeMax));
    p.size = Between(startSizeMin, startSizeMax);
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void ParticleSystem::Simulate(float dt) {
  dt = std::max(0.0f, dt);
  // Age first, so particles born in this step start at age zero.
  Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
  for (Particle& p : particles_) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    // A looping cycle of zero length would never use up the step, so the loop below would not end.
    float cycle = std::max(1e-3f, duration);
    float end = time_ + dt;
    // One step may cross the end of a cycle (looping), so bursts and the rate are handled per cycle.
    while (true) {
      float stepEnd = std::min(end, cycle);
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= stepEnd)
        Emit(bursts[nextBurst_++].count);
      // With duration 1, rate 10, time_ 0.75 and dt 0.5, the first pass owes 2.5 and emits 2; the
      // next covers 0.25 of the new cycle, owes 0.5 + 2.5 and emits 3.
      rateDebt_ += rateOverTime * (stepEnd - time_);
      int n = static_cast<int>(rateDebt_);
      rateDebt_ -= static_cast<float>(n);
      Emit(n);
      time_ = stepEnd;
      if (end < cycle) break;
      if (!looping) {
        emitting_ = false;
        break;
      }
      end -= cycle;
      time_ = 0.0f;
      nextBurst_ = 0;
      // A step ending exactly on the cycle's end leaves the next cycle's bursts at time zero to
      // the next step.
      if (end <= 0.0f) break;
    }
  }
  // Any particle still out, even one from a direct Emit, delays this end.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // Halfway through life the default endColor gives alpha 0.5, so a startColor alpha of 0.8 draws
  // at 0.4.
  Color m = Lerp(Color::White(), endColor, t);
  return {startColor.r * m.r, startColor.g * m.g, startColor.b * m.b, startColor.a * m.a};
}

float ParticleSystem::SizeAt(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // A size of 0.2 with factor 3 is 0.2 * (1 + 2 * 0.5) = 0.4 at half life.
  return p.size * (1.0f + (endSizeFactor - 1.0f) * t);
}

void ParticleSystem::Draw(Renderer& renderer, const Camera& camera, const Matrix4& viewProjection) {
  Vector3 right = camera.transform()->right(), up = camera.transform()->up();
  Rect uv = sprite.UvRect();
  const Texture* texture = sprite.texture ? sprite.texture : SoftDot(renderer);
  for (const Particle& p : particles_) {
    Color c = ColorAt(p);
    if (c.a <= 0.0f) continue;
    float h = SizeAt(p) * 0.5f;
    const Vector3 world[4] = {p.position - right * h + up * h, p.position + right * h + up * h,
                              p.position + right * h - up * h, p.position - right * h - up * h};
    Vector2 corners[4];
    bool visible = true;
    // One corner that cannot be projected drops the whole quad, as its screen position would be
    // unusable.
    for (int i = 0; i < 4 && visible; ++i) visible = ProjectToScreen(viewProjection, world[i], corners[i]);
    if (visible) renderer.DrawQuad(texture, corners, uv, c, blend);
  }
}

}  // namespace host
