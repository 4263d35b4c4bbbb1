#pragma once
// What the world stands in front of: a sky that fades to a pale haze at the horizon, two rows of
// distant hills on it, and a far meadow colour under the horizon, so no bare clear colour shows past
// the ground whatever the camera's angle. Drawn in screen space behind every world drawable; the
// hills slide a little as the camera travels sideways, for depth.
#include <cstdint>
#include <vector>

#include "host/math.h"
#include "host/render.h"
#include "host/sprite_renderer.h"

// The colours of one place's backdrop, and the camera's sideways position (world x) it belongs to.
struct BackdropLook {
  float x = 0.0f;
  host::Color skyTop{0.33f, 0.62f, 0.93f, 1.0f};
  host::Color skyHorizon{0.80f, 0.92f, 0.98f, 1.0f};
  host::Color farHills{0.55f, 0.75f, 0.72f, 1.0f};
  host::Color nearHills{0.36f, 0.64f, 0.38f, 1.0f};
  host::Color farGround{0.40f, 0.62f, 0.24f, 1.0f};   // just under the horizon
  host::Color nearGround{0.30f, 0.52f, 0.16f, 1.0f};  // at the bottom of the screen
};

class Backdrop : public host::WorldDrawable {
 public:
  // Each area's own look, by increasing x; between two the camera sees a blend, so travelling from
  // one area to the next the sky changes with it. Empty: `plain` everywhere.
  std::vector<BackdropLook> looks;
  BackdropLook plain;
  // Screen fraction the hills rise above the horizon, and how far they slide per world unit the
  // camera moves sideways (screen widths).
  float hillHeight = 0.07f;
  float parallax = 0.004f;

  // The horizon's height on screen (pixels from the top; negative when above the screen, beyond
  // the height when below it).
  static float HorizonY(const host::Camera& camera);
  // The look for a camera at world x: an area's own at its x, a blend between two, the nearest
  // end's beyond them.
  BackdropLook LookAt(float x) const;

  float SortDepth(const host::Camera& camera) const override;
  // Drawn once per view into the cached layer; the looks and sizes above are part of its look.
  bool InBackground() const override { return true; }
  // Under the meadows wherever the camera looks down on them: then it is not drawn.
  bool FillsScreen() const override { return true; }
  uint64_t LookStamp() const override;
  void Draw(host::Renderer& renderer, const host::Camera& camera,
            const host::Matrix4& viewProjection) override;

 private:
  void Band(float top, float bottom, host::Color upper, host::Color lower);
  void Hills(float horizon, float height, float phase, float frequency, host::Color colour, host::Color haze);

  std::vector<host::Vertex> vertices_;
  std::vector<int> indices_;
};
