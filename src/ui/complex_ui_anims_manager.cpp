/*
 * Shows a pooled notice at a marked place on the interface and starts its animation. The trigger
 * fetches the notice, parents it, positions it, optionally swaps its picture and only then plays
 * it. It does nothing when there is no pool or the pool hands out no object.
 */
#include "ui/complex_ui_anims_manager.h"

#include "core/pool_manager.h"
#include "host/log.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "ui/animation_pux_off_area.h"

void ComplexUIAnimsManager::Awake() {
  host::PublishInstance(instance, this);
}

void ComplexUIAnimsManager::OnEnable() {
  // Awake does not run again when the object is re-enabled, so the instance is published here if
  // it is no longer this one.
  if (instance != this) host::PublishInstance(instance, this);
}

void ComplexUIAnimsManager::OnDestroy() {
  host::RetractInstance(instance, this);
}

void ComplexUIAnimsManager::OffAreaAnimationTrigger(host::Sprite puxSprite) {
  if (!PoolManagerProps::Instance) return;
  host::GameObject* notice = PoolManagerProps::Instance->GetPooledObject(PROP_OFF_AREA_NOTICE);
  if (!notice) return;
  notice->transform()->SetParent(offAreaParent, false);
  if (animOffAreaCanvas) {
    auto* from = animOffAreaCanvas->GetComponent<host::ui::RectTransform>();
    auto* to = notice->GetComponent<host::ui::RectTransform>();
    if (from && to) {
      // Anchors are fractions of the parent's rectangle, so the parent is set before they are
      // copied.
      to->anchorMin = from->anchorMin;
      to->anchorMax = from->anchorMax;
      to->anchoredPosition = from->anchoredPosition;
    } else {
      notice->transform()->SetPosition(animOffAreaCanvas->transform()->position());
    }
  }
  auto* anim = notice->GetComponent<Animation_PuxOffArea>();
  if (!anim) {
    host::Log::Error("the off-area notice prop has no Animation_PuxOffArea");
    return;
  }
  if (puxSprite && anim->puxImage) anim->puxImage->sprite = puxSprite.texture;
  anim->PlayAnimation();
}
