#pragma once
// The interface in draw order: canvases by sort key, then each canvas's hierarchy depth-first. The
// event system walks it backwards (the last drawn is the topmost); the renderer walks it forwards.
#include <vector>

#include "host/scene.h"
#include "host/screen.h"

namespace host::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;

// Clips its descendants to its own rectangle (when drawing and when raycasting).
class RectMask : public Component {};

struct DrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;    // the canvas batch it draws in
  float alpha = 1.0f;          // canvas groups' combined opacity
  bool blocksRaycasts = true;  // canvas groups allow raycasts
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped
};

struct UiFrame {
  std::vector<DrawItem> items;
  // Every object visited (active, under an enabled canvas), sorted by address for lookups.
  std::vector<const GameObject*> objects;
  bool Contains(const GameObject* o) const;
};

void BuildUiFrame(UiFrame& frame);

// An object's interface components, found once per change of the hierarchy (HierarchyVersion)
// instead of casting every component on every walk.
struct UiParts {
  Canvas* canvas = nullptr;
  RectMask* mask = nullptr;
  RectTransform* rect = nullptr;
  std::vector<CanvasGroup*> groups;
  std::vector<Graphic*> graphics;
};
const UiParts& PartsOf(const GameObject* object);

}  // namespace host::ui
