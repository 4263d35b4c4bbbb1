#include "progression/cosmetic_extras.h"

#include <cstdint>

#include "core/number_text.h"
#include "host/ui/text.h"
#include "progression/customization_manager.h"

void CosmeticsOffsetZ::Awake() {
  host::Transform* self = transform();
  for (int i = 0; i < self->childCount(); ++i) {
    host::Transform* child = self->GetChild(i);
    _children.emplace_back(child, child->localPosition);
  }
  if (!puxSprite) return;
  for (auto& [child, local] : _children) {
    host::Vector3 inPicture = puxSprite->InverseTransformPoint(self->TransformPoint(local));
    inPicture.z *= offsetMultiplier;
    child->localPosition = self->InverseTransformPoint(puxSprite->TransformPoint(inPicture));
  }
}

void ExclusiveItems::OnEnable() {
  for (const Entry& e : items) {
    if (e.placeholder) e.placeholder->SetActive(false);
    if (e.item) e.item->SetActive(true);
  }
}

void OrderPersonalSlotByPrice::Order(host::GameObject* parent) {
  if (!parent) return;
  std::vector<BuyPersonalizationSlot*> rows;
  parent->GetComponentsInChildren<BuyPersonalizationSlot>(rows, true);
  auto price = [](const BuyPersonalizationSlot* s) {
    uint64_t p = 0;
    return s->priceText && ParseUInt64(s->priceText->text(), p) ? p : UINT64_MAX;
  };
  for (size_t pass = 0; pass < rows.size(); ++pass)
    for (size_t i = 0; i + 1 < rows.size(); ++i)
      if (price(rows[i + 1]) < price(rows[i])) std::swap(rows[i], rows[i + 1]);
  for (BuyPersonalizationSlot* r : rows) r->transform()->SetAsLastSibling();
}
