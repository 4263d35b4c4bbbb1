/*
 * Registers enabled canvases, ranks them for drawing, and works out the scale and fade that apply
 * at a point in the hierarchy. A nested canvas takes its render mode and scale from the outermost
 * canvas above it, while its layer and order are its own. The registry, layer names and sequence
 * counter are shared by all canvases.
 */
#include "host/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "host/ui/ui_render.h"
#include "host/ui/ui_tree.h"

namespace host::ui {
namespace {

std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default", "UI"};
  return names;
}

std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}

unsigned long long nextSequence = 1;

}  // namespace

int SortingLayers::Value(std::string_view name) {
  auto& n = LayerNames();
  for (size_t i = 0; i < n.size(); ++i)
    if (n[i] == name) return static_cast<int>(i);
  return 0;
}

void SortingLayers::Add(std::string_view name) {
  auto& n = LayerNames();
  if (std::find(n.begin(), n.end(), name) == n.end()) n.emplace_back(name);
}

void SortingLayers::Reset() {
  LayerNames() = {"Default", "UI"};
}

void Canvas::Awake() {
  // The last tie-break in DrawsBefore: each canvas takes a new number here, so two of them don't
  // compare equal.
  sequence_ = nextSequence++;
  if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  Registry().push_back(this);
  EnsureUiRenderHook();
}

void Canvas::OnDisable() {
  std::erase(Registry(), this);
}

const std::vector<Canvas*>& Canvas::All() {
  return Registry();
}

bool Canvas::isRootCanvas() const {
  Transform* p = transform()->parent();
  return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  // Climbs to the top without stopping, so the outermost canvas wins over nearer ones.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = PartsOf(t->gameObject()).canvas) root = c;
  return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
  return ScaleFactorOf(rootCanvas()->gameObject()->GetComponent<CanvasScaler>());
}

float Canvas::ScaleFactorOf(const CanvasScaler* s) {
  if (s && s->enabled()) {
    float f = s->ComputeScaleFactor();
    // A zero, negative, infinite or NaN factor falls through to 1, so callers can divide by the
    // result.
    if (f > 0.0f && std::isfinite(f)) return f;
  }
  return 1.0f;
}

RenderMode Canvas::effectiveRenderMode() const {
  return rootCanvas()->renderMode;
}

bool Canvas::DrawsBefore(const Canvas& o) const {
  bool overlayA = effectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
  bool overlayB = o.effectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
  // When just one is an overlay, the other draws first and ends up beneath it.
  if (overlayA != overlayB) return !overlayA;
  int la = SortingLayers::Value(sortingLayerName), lb = SortingLayers::Value(o.sortingLayerName);
  if (la != lb) return la < lb;
  if (sortingOrder != o.sortingOrder) return sortingOrder < o.sortingOrder;
  return sequence_ < o.sequence_;
}

float CanvasScaler::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  match = std::clamp(match, 0.0f, 1.0f);
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  // Blending logarithms weighs doubling and halving alike: twice the reference width and half its
  // height at match 0.5 gives 1, where a plain average would give 1.25.
  return std::exp2(logW + (logH - logW) * match);
}

float CanvasScaler::ComputeScaleFactor() const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  const Vector2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  // The stored factor holds only while all three inputs are unchanged; a new input to the formula
  // must join this comparison.
  if (!(screen == computed_.screen && referenceResolution == computed_.reference &&
        matchWidthOrHeight == computed_.match))
    computed_ = {screen, referenceResolution, matchWidthOrHeight,
                 ScaleFactorFor(screen, referenceResolution, matchWidthOrHeight)};
  return computed_.factor;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
  Effect e;
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    for (CanvasGroup* g : PartsOf(t->gameObject()).groups) {
      // A disabled group is skipped whole, including its ignoreParentGroups.
      if (!g->enabled()) continue;
      e.alpha *= g->alpha;
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
      // Tested after the group's own values are applied, so it cuts off its ancestors but still
      // counts itself.
      if (g->ignoreParentGroups) return e;
    }
  }
  return e;
}

}  // namespace host::ui
