#include "ui/fit_panel_to_list.h"

#include <algorithm>
#include <cmath>

#include "host/time.h"
#include "host/ui/rect_transform.h"
#include "host/ui/scroll_list.h"

namespace {

host::ui::RectTransform* RectOf(const host::Component* c) {
  return c ? c->gameObject()->GetComponent<host::ui::RectTransform>() : nullptr;
}

}  // namespace

float FitPanelToList::parentHeight() const {
  host::ui::RectTransform* rt = RectOf(this);
  host::ui::RectTransform* parent = rt ? rt->parentRect() : nullptr;
  return parent ? parent->size().y : 0.0f;
}

float FitPanelToList::WantedHeight() const {
  host::ui::RectTransform* panel = RectOf(this);
  host::ui::RectTransform* viewport = RectOf(list);
  if (!panel || !viewport || !list->content) return panel ? panel->size().y : 0.0f;
  list->Layout();
  // Whatever the panel holds besides the list (title, margins) keeps its size.
  const float chrome = panel->size().y - viewport->size().y;
  const float most = std::max(minHeight, parentHeight() * maxShare);
  return std::clamp(chrome + list->content->size().y, minHeight, most);
}

void FitPanelToList::Apply(float height) {
  host::ui::RectTransform* panel = RectOf(this);
  panel->anchorMin.y = panel->anchorMax.y = 0.5f;
  panel->pivot.y = 0.5f;
  panel->sizeDelta.y = height;
  panel->anchoredPosition.y = top_ - height * 0.5f;
  if (list) list->Layout();
}

void FitPanelToList::Fit() {
  if (!RectOf(this)) return;
  const float height = WantedHeight();
  top_ = height * 0.5f;  // opens in the middle
  Apply(height);
}

void FitPanelToList::OnEnable() {
  Fit();
  opening_ = true;
  if (!growsIn) return;
  host::Transform* t = transform();
  if (tween_ >= 0) host::Tween::Cancel(tween_);
  t->localScale = host::Vector3(0.0f);
  // Real time, as the pop-ups: a window opened while the game is paused must still appear.
  tween_ = host::Tween::Scale(gameObject(), host::Vector3(1.0f), growSeconds)
               .SetEase(growEase)
               .SetIgnoreTimeScale(true);
}

void FitPanelToList::OnDisable() {
  // Closed halfway through its growth, it reopens from the start rather than from that scale.
  if (tween_ >= 0 && host::Tween::Cancel(tween_)) transform()->localScale = host::Vector3(1.0f);
  tween_ = -1;
}

void FitPanelToList::Update() {
  host::ui::RectTransform* panel = RectOf(this);
  if (!panel) return;
  if (opening_) {
    opening_ = false;
    Fit();
    return;
  }
  // Only downwards from the top it opened with, and never past the bottom of the room it has.
  const float bottomLimit = -std::max(minHeight, parentHeight() * maxShare) * 0.5f;
  const float wanted = std::min(WantedHeight(), top_ - bottomLimit);
  const float now = panel->sizeDelta.y;
  if (std::abs(wanted - now) < 0.5f) {
    if (wanted != now) Apply(wanted);
    return;
  }
  const float step = 1.0f - std::exp(-settleRate * host::Time::unscaledDeltaTime);
  Apply(now + (wanted - now) * step);
}
