#pragma once
// One pool of the scene: the template it copies, how many inactive copies it keeps, and the pool.
#include <memory>

#include "core/object_pool.h"
#include "core/prefab.h"

namespace host {
class Scene;
class GameObject;
}  // namespace host

struct PoolBox {
  Prefab objectToPool;
  int maxPooledObjects = 10;
  // Copies made before the first is asked for (PoolManagerProps makes them in its Start).
  int prewarmObjects = 0;
  std::unique_ptr<ObjectPool> objPool;

  // Builds objPool; copies are made in the given scene.
  void BuildPool(host::Scene* scene);

  host::GameObject* OnObjectCreate();
  void OnTake(host::GameObject* object);
  void OnRelease(host::GameObject* object);
  void OnObjectDestroy(host::GameObject* object);

 private:
  host::Vector3 SpawnPosition() const;
  host::Scene* _scene = nullptr;
};
