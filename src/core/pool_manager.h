#pragma once
// The pools of the board: one per ordinary evolution stage and one per ethereal stage (PoolManager),
// and the props: crates and effects (PoolManagerProps).
#include <vector>

#include "core/pool_box.h"
#include "host/scene.h"

class PoolManager : public host::Component {
 public:
  static inline PoolManager* Instance = nullptr;

  // Its height is the height of every copy handed out by any pool, props included.
  host::Transform* startYPoint = nullptr;
  std::vector<PoolBox> objectsToPool;          // index = ordinary stage
  std::vector<PoolBox> objectsToPoolEthereal;  // index = ethereal stage

  // Active and placed; null (with an error) for a stage that has no pool.
  host::GameObject* GetPooledObject(int objectId);
  host::GameObject* GetPooledObjectETH(int objectId);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// Prop indices.
enum PropId {
  PROP_CRATE = 0,
  PROP_CRATE_OPEN_EFFECT = 1,
  PROP_MERGE_EFFECT = 2,
  PROP_COIN_INDICATOR = 3,
  PROP_POWER_CRATE = 4,
  PROP_POWER_CRATE_OPEN_EFFECT = 5,
  PROP_OFF_AREA_NOTICE = 6,
  PROP_DROPPING = 7,
};

class PoolManagerProps : public host::Component {
 public:
  static inline PoolManagerProps* Instance = nullptr;

  std::vector<PoolBox> propsToPool;

  host::GameObject* GetPooledObject(int objectId);

 protected:
  void Awake() override;
  // After every Awake: the copies are made of templates whose parts may look for other objects.
  void Start() override;
  void OnDestroy() override;
};
