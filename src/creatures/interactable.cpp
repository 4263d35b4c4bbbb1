/*
 * Tries a dynamic_cast on each enabled component in order; a null object gives null.
 */
#include "creatures/interactable.h"

#include "host/scene.h"

IInteractable* FindInteractable(host::GameObject* object) {
  if (!object) return nullptr;
  for (const auto& c : object->components())
    if (c->isActiveAndEnabled())
      if (auto* i = dynamic_cast<IInteractable*>(c.get())) return i;
  return nullptr;
}
