#include "ui/backdrop.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "host/camera.h"
#include "host/screen.h"

namespace {

constexpr int kHillColumns = 48;

}  // namespace

float Backdrop::HorizonY(const host::Camera& camera) {
  const float height = static_cast<float>(host::Screen::height);
  host::Vector3 forward = camera.transform()->forward();
  forward.y = 0.0f;
  // Looking straight down: the horizon is out of sight, far above the screen.
  if (glm::length(forward) < 1e-4f) return -1e6f;
  // The ground's vanishing line: where a level direction lands at infinity.
  const host::Vector4 clip = camera.ViewProjection() * host::Vector4(glm::normalize(forward), 0.0f);
  if (clip.w <= 1e-6f) return -1e6f;
  return (1.0f - clip.y / clip.w) * 0.5f * height;
}

BackdropLook Backdrop::LookAt(float x) const {
  if (looks.empty()) return plain;
  if (x <= looks.front().x) return looks.front();
  if (x >= looks.back().x) return looks.back();
  size_t next = 1;
  while (looks[next].x < x) ++next;
  const BackdropLook& a = looks[next - 1];
  const BackdropLook& b = looks[next];
  const float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 1.0f;
  return {x,
          host::Lerp(a.skyTop, b.skyTop, t),
          host::Lerp(a.skyHorizon, b.skyHorizon, t),
          host::Lerp(a.farHills, b.farHills, t),
          host::Lerp(a.nearHills, b.nearHills, t),
          host::Lerp(a.farGround, b.farGround, t),
          host::Lerp(a.nearGround, b.nearGround, t)};
}

float Backdrop::SortDepth(const host::Camera& camera) const {
  return camera.farClipPlane * 4.0f;
}

uint64_t Backdrop::LookStamp() const {
  uint64_t h = WorldDrawable::LookStamp();
  for (float v : {hillHeight, parallax}) h = (h ^ std::hash<float>{}(v)) * 1099511628211ull;
  // The blend follows the camera, whose view is part of the cached layer's key already. Every
  // frame asks: nothing is copied for it.
  const auto mix = [&h](const BackdropLook& l) {
    for (host::Color c : {l.skyTop, l.skyHorizon, l.farHills, l.nearHills, l.farGround, l.nearGround})
      for (float v : {c.r, c.g, c.b}) h = (h ^ std::hash<float>{}(v)) * 1099511628211ull;
  };
  for (const BackdropLook& l : looks) mix(l);
  mix(plain);
  return h;
}

void Backdrop::Band(float top, float bottom, host::Color upper, host::Color lower) {
  if (bottom <= top) return;
  const float width = static_cast<float>(host::Screen::width);
  const int first = static_cast<int>(vertices_.size());
  vertices_.push_back({{0.0f, top}, upper, {}});
  vertices_.push_back({{width, top}, upper, {}});
  vertices_.push_back({{width, bottom}, lower, {}});
  vertices_.push_back({{0.0f, bottom}, lower, {}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
}

void Backdrop::Hills(float horizon, float height, float phase, float frequency, host::Color colour,
                     host::Color haze) {
  const float width = static_cast<float>(host::Screen::width);
  // The foot fades a little into the haze.
  const host::Color foot = host::Lerp(colour, haze, 0.35f);
  const int first = static_cast<int>(vertices_.size());
  for (int c = 0; c <= kHillColumns; ++c) {
    const float u = static_cast<float>(c) / kHillColumns;
    const float a = (u + phase) * frequency * 6.2831853f;
    // Two waves and a ripple: rounded hills of uneven size, never a regular pattern on screen.
    const float shape =
        0.55f + 0.30f * std::sin(a) + 0.15f * std::sin(a * 2.3f + 1.7f) + 0.06f * std::sin(a * 5.1f);
    vertices_.push_back({{u * width, horizon - height * std::clamp(shape, 0.05f, 1.0f)}, colour, {}});
    vertices_.push_back({{u * width, horizon + 2.0f}, foot, {}});  // a little under the line: no seam
  }
  for (int c = 0; c < kHillColumns; ++c) {
    const int top = first + 2 * c;
    for (int i : {0, 2, 3, 0, 3, 1}) indices_.push_back(top + i);
  }
}

void Backdrop::Draw(host::Renderer& renderer, const host::Camera& camera, const host::Matrix4&) {
  const float height = static_cast<float>(host::Screen::height);
  // Far outside the screen the exact place no longer matters; keep the numbers small for the renderer.
  const float horizon = std::clamp(HorizonY(camera), -4.0f * height, 5.0f * height);
  const float cameraX = camera.transform()->position().x;
  const BackdropLook look = LookAt(cameraX);
  vertices_.clear();
  indices_.clear();
  if (horizon > 0.0f) {
    const float gradientTop = horizon - 0.8f * height;
    Band(std::min(gradientTop, 0.0f), gradientTop, look.skyTop, look.skyTop);
    Band(gradientTop, horizon, look.skyTop, look.skyHorizon);
    const float slide = cameraX * parallax;
    Hills(horizon, hillHeight * height, slide * 0.5f, 1.3f, look.farHills, look.skyHorizon);
    Hills(horizon, hillHeight * height * 0.6f, slide + 0.37f, 2.1f, look.nearHills, look.skyHorizon);
  }
  if (horizon < height) {
    const float fadeEnd = horizon + height;
    Band(horizon, fadeEnd, look.farGround, look.nearGround);
    Band(fadeEnd, std::max(fadeEnd, height), look.nearGround, look.nearGround);
  }
  renderer.DrawTriangles(nullptr, vertices_, indices_);
}
