/*
 * Sends a release to the pool that made the object, or only deactivates it when it has none.
 */
#include "core/generic_object.h"

#include "core/object_pool.h"

void GenericObject::Release() {
  if (myPool)
    myPool->Release(gameObject());
  else
    gameObject()->SetActive(false);
}
