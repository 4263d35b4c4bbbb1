#pragma once
// The ground lies under everything on it: drawn first, however far its centre is from the camera
// (sorted by its centre, it would cover every Pux standing behind that centre).
#include "host/camera.h"
#include "host/sprite_renderer.h"

class GroundSprite : public host::SpriteRenderer {
 public:
  float SortDepth(const host::Camera& camera) const override { return camera.farClipPlane * 2.0f; }
  bool InBackground() const override { return true; }
};
