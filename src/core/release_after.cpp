/*
 * Waits the given time in a coroutine, then releases the GenericObject on the same object, if
 * there is one.
 */
#include "core/release_after.h"

#include "core/generic_object.h"

host::Routine ReleaseAfter::Run(float wait) {
  co_await host::Wait::Seconds(wait);
  if (GenericObject* pooled = gameObject()->GetComponent<GenericObject>()) pooled->Release();
}
