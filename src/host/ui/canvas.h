#pragma once
// Canvases: the roots of the interface. Overlay canvases draw over everything; camera canvases belong
// to a camera at a plane distance and sort by sorting layer and order. A nested canvas draws with its
// parent unless it overrides the sorting.
#include <string>
#include <string_view>
#include <vector>

#include "host/scene.h"
#include "host/ui/rect_transform.h"

namespace host {
class Camera;
}

namespace host::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// Named sorting layers, lowest first. "Default" and "UI" always exist.
struct SortingLayers {
  static int Value(std::string_view name);  // unknown names sort as "Default"
  static void Add(std::string_view name);   // appended above the existing ones
  static void Reset();
};

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Camera* worldCamera = nullptr;
  float planeDistance = 100.0f;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  // For nested canvases: sort on their own instead of with the parent.
  bool overrideSorting = false;

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Pixels per canvas unit (from the root's CanvasScaler, else 1).
  float scaleFactor() const;
  // The same, given the root canvas's scaler (null: none).
  static float ScaleFactorOf(const CanvasScaler* scaler);
  // Whether this canvas draws as its own batch (root, or nested with overrideSorting).
  bool sortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
  // The render mode that applies (a nested canvas follows its root).
  RenderMode effectiveRenderMode() const;
  // Sorting key: overlay above camera canvases, then layer, then order, then creation.
  bool DrawsBefore(const Canvas& other) const;

  // Every enabled canvas, in creation order.
  static const std::vector<Canvas*>& All();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  unsigned long long sequence_ = 0;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;  // ConstantPixelSize
  Vector2 referenceResolution{1080.0f, 1920.0f};
  // 0 follows the width, 1 the height; between them the log-space blend.
  float matchWidthOrHeight = 0.0f;

  float ComputeScaleFactor() const;
  static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);

 private:
  // The last factor computed and what it was computed from: layout asks for it many times a frame.
  struct Computed {
    Vector2 screen{0.0f}, reference{0.0f};
    float match = -1.0f;
    float factor = 1.0f;
  };
  mutable Computed computed_;
};

// Fades and locks a subtree: alpha multiplies down the tree; a false interactable or blocksRaycasts
// anywhere above switches it off below, unless a group ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The combined effect of the enabled groups at and above an object.
  static Effect EffectOn(const GameObject* object);
};

}  // namespace host::ui
