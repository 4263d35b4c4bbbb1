#pragma once
// A stack of inactive copies handed out last-in first-out; new copies are made on demand.
#include <functional>
#include <vector>

#include "core/particle_pool.h"

namespace host {
class GameObject;
}

class ObjectPool : public IParticlePool {
 public:
  struct Callbacks {
    std::function<host::GameObject*()> create;
    std::function<void(host::GameObject*)> onTake;
    std::function<void(host::GameObject*)> onRelease;
    std::function<void(host::GameObject*)> onDestroy;
  };

  // collectionCheck refuses a copy returned twice; maxSize is the most inactive copies kept.
  ObjectPool(Callbacks callbacks, bool collectionCheck, int defaultCapacity, int maxSize);

  // Null only when the create callback gave nothing.
  host::GameObject* Get();
  // Makes inactive copies until the pool has made count of them (at most what it keeps), so a burst
  // that needs that many finds them made instead of making them in its frame.
  void Prewarm(int count);
  void Release(host::GameObject* object) override;

  int CountInactive() const { return static_cast<int>(_inactive.size()); }
  int CountAll() const { return _countAll; }
  int maxSize() const { return _maxSize; }
  bool Holds(const host::GameObject* object) const;

 private:
  Callbacks _callbacks;
  bool _collectionCheck;
  int _maxSize;
  int _countAll = 0;  // copies made and not destroyed by the pool
  std::vector<host::GameObject*> _inactive;
};
