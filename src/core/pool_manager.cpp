/*
 * Builds the board's pools in Awake and hands out copies by index through one checked helper. The
 * boxes must be in their vectors before Awake; one added later has no pool and is answered with an
 * error and null.
 */
#include "core/pool_manager.h"

#include <string>

#include "host/log.h"

namespace {

// Taken by reference because each pool keeps a pointer to its box; growing the vector afterwards
// would leave those pointers dangling.
void BuildAll(std::vector<PoolBox>& boxes, host::Scene* scene) {
  for (PoolBox& box : boxes) box.BuildPool(scene);
}

host::GameObject* Take(std::vector<PoolBox>& boxes, int objectId, const char* what) {
  if (objectId < 0 || objectId >= static_cast<int>(boxes.size()) ||
      !boxes[static_cast<size_t>(objectId)].objPool) {
    host::Log::Error(std::string("no pool for ") + what + " " + std::to_string(objectId));
    return nullptr;
  }
  // Can still be null for a valid index, when the box has no template to copy.
  return boxes[static_cast<size_t>(objectId)].objPool->Get();
}

}  // namespace

void PoolManager::Awake() {
  host::PublishInstance(Instance, this);
  BuildAll(objectsToPool, gameObject()->scene());
  BuildAll(objectsToPoolEthereal, gameObject()->scene());
}

void PoolManager::OnDestroy() {
  host::RetractInstance(Instance, this);
}

host::GameObject* PoolManager::GetPooledObject(int objectId) {
  return Take(objectsToPool, objectId, "stage");
}

host::GameObject* PoolManager::GetPooledObjectETH(int objectId) {
  return Take(objectsToPoolEthereal, objectId, "ethereal stage");
}

void PoolManagerProps::Awake() {
  host::PublishInstance(Instance, this);
  BuildAll(propsToPool, gameObject()->scene());
}

void PoolManagerProps::Start() {
  // Only the props are prewarmed; a box with prewarmObjects at 0 makes its copies on demand.
  for (PoolBox& box : propsToPool)
    if (box.objPool) box.objPool->Prewarm(box.prewarmObjects);
}

void PoolManagerProps::OnDestroy() {
  host::RetractInstance(Instance, this);
}

host::GameObject* PoolManagerProps::GetPooledObject(int objectId) {
  return Take(propsToPool, objectId, "prop");
}
