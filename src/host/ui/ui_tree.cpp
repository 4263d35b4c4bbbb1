#include "host/ui/ui_tree.h"

#include <algorithm>
#include <unordered_map>

#include "host/ui/canvas.h"
#include "host/ui/graphic.h"

namespace host::ui {
namespace {

struct WalkState {
  Canvas* canvas;
  CanvasGroup::Effect group;
  bool clipped;
  Rect clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void ApplyMask(GameObject* o, WalkState& state) {
  const UiParts& parts = PartsOf(o);
  auto* m = parts.mask;
  auto* rt = parts.rect;
  if (!m || !m->enabled() || !rt) return;
  Rect r = rt->ScreenRect();
  state.clip = state.clipped ? Intersect(state.clip, r) : r;
  state.clipped = true;
}

// A batch root arrives with the groups above and at it already applied (CanvasGroup::EffectOn).
void Walk(GameObject* o, WalkState state, UiFrame& frame, bool isBatchRoot) {
  if (!o->activeInHierarchy() || o->destroyed()) return;
  if (!isBatchRoot) {
    // A nested canvas that sorts on its own is drawn as its own batch.
    const UiParts& parts = PartsOf(o);
    if (auto* c = parts.canvas; c && c->enabled() && c->overrideSorting) return;
    for (CanvasGroup* g : parts.groups) {
      if (!g->enabled()) continue;
      if (g->ignoreParentGroups) state.group = {};
      state.group.alpha *= g->alpha;
      state.group.interactable = state.group.interactable && g->interactable;
      state.group.blocksRaycasts = state.group.blocksRaycasts && g->blocksRaycasts;
    }
  }
  frame.objects.push_back(o);
  for (Graphic* gr : PartsOf(o).graphics) {
    if (!gr->enabled()) continue;
    frame.items.push_back(
        {gr, state.canvas, state.group.alpha, state.group.blocksRaycasts, state.clipped, state.clip});
  }
  ApplyMask(o, state);
  for (Transform* child : o->transform()->children()) Walk(child->gameObject(), state, frame, false);
}

}  // namespace

const UiParts& PartsOf(const GameObject* object) {
  // Entries outlive a change of the hierarchy: one found stale is worked out again in place, so the
  // frame after a pooled label comes or goes finds every entry and its lists' room.
  struct Entry {
    uint64_t version = 0;
    UiParts parts;
  };
  static std::unordered_map<const GameObject*, Entry> cache;
  static uint64_t seen = 0;
  const uint64_t now = HierarchyVersion();
  if (seen != now) {
    // Objects that went leave their entries behind: swept once they outnumber the living ones
    // (an entry of a living object swept here is only made again).
    constexpr size_t kSlack = 256;
    const uint64_t last = seen;
    if (const Scene* scene = object->scene(); scene && cache.size() > 2 * scene->objects().size() + kSlack)
      std::erase_if(cache, [last](const auto& e) { return e.second.version < last; });
    seen = now;
  }
  Entry& e = cache[object];
  UiParts& p = e.parts;
  if (e.version == now) return p;
  e.version = now;
  p.canvas = nullptr;
  p.mask = nullptr;
  p.rect = nullptr;
  p.groups.clear();
  p.graphics.clear();
  for (auto& comp : object->components()) {
    Component* c = comp.get();
    if (!p.canvas) p.canvas = dynamic_cast<Canvas*>(c);
    if (!p.mask) p.mask = dynamic_cast<RectMask*>(c);
    if (!p.rect) p.rect = dynamic_cast<RectTransform*>(c);
    if (auto* g = dynamic_cast<CanvasGroup*>(c)) p.groups.push_back(g);
    if (auto* g = dynamic_cast<Graphic*>(c)) p.graphics.push_back(g);
  }
  return p;
}

bool UiFrame::Contains(const GameObject* o) const {
  return std::binary_search(objects.begin(), objects.end(), o);
}

void BuildUiFrame(UiFrame& frame) {
  frame.items.clear();
  frame.objects.clear();
  // Kept between frames: building the frame allocates nothing once they have grown.
  static std::vector<Canvas*> batches;
  static std::vector<GameObject*> above;
  batches.clear();
  for (Canvas* c : Canvas::All())
    if (c->isActiveAndEnabled() && c->sortsOnItsOwn()) batches.push_back(c);
  // DrawsBefore is a total order (creation breaks ties), so the unstable sort, which allocates
  // nothing, gives the same order.
  std::sort(batches.begin(), batches.end(), [](Canvas* a, Canvas* b) { return a->DrawsBefore(*b); });
  for (Canvas* c : batches) {
    // A batch inherits the groups and masks above it.
    WalkState state{c, CanvasGroup::EffectOn(c->gameObject()), false, {}};
    above.clear();
    for (Transform* t = c->transform()->parent(); t; t = t->parent()) above.push_back(t->gameObject());
    for (auto it = above.rbegin(); it != above.rend(); ++it) ApplyMask(*it, state);
    Walk(c->gameObject(), state, frame, true);
  }
  std::sort(frame.objects.begin(), frame.objects.end());
}

}  // namespace host::ui
