/*
 * Supplies the callbacks that let one ObjectPool make, place, hide and destroy copies of a
 * template. BuildPool must come first, since it stores the scene the copies are made in and
 * creates the pool they are told to return to.
 */
#include "core/pool_box.h"

#include <vector>

#include "core/generic_object.h"
#include "core/pool_manager.h"
#include "host/scene.h"

void PoolBox::BuildPool(host::Scene* scene) {
  _scene = scene;
  // The callbacks capture this box's address, so the box must not move in memory once its pool is
  // built.
  ObjectPool::Callbacks callbacks{
      [this] { return OnObjectCreate(); },
      [this](host::GameObject* o) { OnTake(o); },
      [this](host::GameObject* o) { OnRelease(o); },
      [this](host::GameObject* o) { OnObjectDestroy(o); },
  };
  objPool = std::make_unique<ObjectPool>(std::move(callbacks), /*collectionCheck=*/true,
                                         /*defaultCapacity=*/10, maxPooledObjects);
}

host::Vector3 PoolBox::SpawnPosition() const {
  // Height 0 is used while there is no PoolManager or no startYPoint.
  float y = 0.0f;
  if (PoolManager::Instance && PoolManager::Instance->startYPoint)
    y = PoolManager::Instance->startYPoint->position().y;
  return {objectToPool.position.x, y, 0.0f};
}

host::GameObject* PoolBox::OnObjectCreate() {
  if (!_scene || !objectToPool) return nullptr;
  host::GameObject* copy = _scene->CreateObject(objectToPool.name);
  copy->SetActive(false);
  copy->transform()->localPosition = SpawnPosition();
  copy->transform()->localRotation = host::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  objectToPool.build(*copy);
  // Every pooled component of the copy (the object itself, a pooled particle effect) returns here.
  std::vector<PoolBase*> pooled;
  // The copy is still inactive, so the search has to include inactive objects to find its
  // components.
  copy->GetComponentsInChildren<PoolBase>(pooled, /*includeInactive=*/true);
  for (PoolBase* p : pooled) p->myPool = objPool.get();
  std::vector<PoolReturner*> returners;
  copy->GetComponentsInChildren<PoolReturner>(returners, /*includeInactive=*/true);
  for (PoolReturner* p : returners) p->myPool = objPool.get();
  return copy;
}

void PoolBox::OnTake(host::GameObject* object) {
  // Placed before it is activated, so code run on enabling sees the new position. The height is
  // worked out again because startYPoint may have changed since the copy was made.
  object->transform()->SetPosition(SpawnPosition());
  object->SetActive(true);
}

void PoolBox::OnRelease(host::GameObject* object) {
  object->SetActive(false);
}

void PoolBox::OnObjectDestroy(host::GameObject* object) {
  host::Destroy(object);
}
