/*
 * Refits the rig's field-of-view tables whenever the screen's aspect changes, and on every frame
 * shifts the camera towards the centre of the safe area. Start copies the tables before the first
 * fit, and each refit computes from that copy, so repeated resizes do not add up. The camera's
 * current angle has no such copy and is scaled by the ratio of the last applied aspect to the new
 * one.
 */
#include "ui/view_fit.h"

#include <cmath>

#include "core/world_camera_position.h"
#include "host/camera.h"
#include "host/screen.h"

namespace {

float Aspect() {
  return host::Screen::height > 0
             ? static_cast<float>(host::Screen::width) / static_cast<float>(host::Screen::height)
             : ViewFit::kReferenceAspect;
}

// The width seen at a given distance grows with the tangent of half the angle, not with the angle,
// so fields of view are scaled in this form.
float HalfTan(float fovDegrees) {
  return std::tan(glm::radians(fovDegrees) * 0.5f);
}
float FromHalfTan(float t) {
  return glm::degrees(2.0f * std::atan(t));
}

}  // namespace

float ViewFit::FitFov(float fov, float aspect) {
  if (aspect <= 0.0f || aspect >= kReferenceAspect) return fov;
  // At aspect 0.45 the half tangent grows by 0.5625 / 0.45 = 1.25, so 60 degrees become about
  // 71.6.
  return FromHalfTan(HalfTan(fov) * kReferenceAspect / aspect);
}

void ViewFit::Start() {
  if (rig)
    for (const WorldPosition& w : rig->worldPositions) referenceFov_.push_back(w.fovValues);
  FitTables();
  CentreOnSafeArea();
}

void ViewFit::Update() {
  FitTables();
  CentreOnSafeArea();
}

void ViewFit::FitTables() {
  const float aspect = Aspect();
  if (aspect == appliedAspect_ || !rig) return;
  for (size_t w = 0; w < referenceFov_.size() && w < rig->worldPositions.size(); ++w) {
    std::vector<float>& fov = rig->worldPositions[w].fovValues;
    for (size_t v = 0; v < referenceFov_[w].size() && v < fov.size(); ++v)
      fov[v] = FitFov(referenceFov_[w][v], aspect);
  }
  // The view being shown (or moved to) changes by the same factor.
  if (camera) {
    // Aspects above the reference count as the reference, as in FitFov: going from 0.75 to 0.6
    // changes nothing.
    const float from = std::min(appliedAspect_, kReferenceAspect), to = std::min(aspect, kReferenceAspect);
    camera->fieldOfView = FromHalfTan(HalfTan(camera->fieldOfView) * from / to);
  }
  appliedAspect_ = aspect;
}

void ViewFit::CentreOnSafeArea() {
  if (!camera || host::Screen::height <= 0) return;
  const host::Rect& safe = host::Screen::safeArea;
  const float dx = safe.x + safe.width * 0.5f - static_cast<float>(host::Screen::width) * 0.5f;
  const float dy = safe.y + safe.height * 0.5f - static_cast<float>(host::Screen::height) * 0.5f;
  host::Vector3 offset{0.0f};
  if (dx != 0.0f || dy != 0.0f) {
    // Pixels to world units at the ground the view looks at.
    const host::Transform* pivot = transform()->parent() ? transform()->parent() : transform();
    const host::Vector3 forward = pivot->forward();
    // Distance along the view direction to height 0: from height 10 with forward.y at -0.5 it is
    // 20. A view that is nearly level or looks up never gets there in useful range, so it takes
    // 10.
    const float distance = forward.y < -0.05f ? std::fabs(pivot->position().y / forward.y) : 10.0f;
    const float unitsPerPixel =
        2.0f * distance * HalfTan(camera->fieldOfView) / static_cast<float>(host::Screen::height);
    // Screen y runs down, the camera's up runs up: a view centre lower on screen lifts the camera.
    offset = {-dx * unitsPerPixel, dy * unitsPerPixel, 0.0f};
  }
  // Written even when zero, so an earlier shift disappears once the safe area is centred again.
  transform()->localPosition = offset;
}
