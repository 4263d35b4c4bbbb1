/*
 * Keeps inactive copies in a vector used as a stack and leaves making, waking and destroying them
 * to the callbacks. Get pops a copy or makes one; Release pushes it back, or destroys it when the
 * stack is full.
 */
#include "core/object_pool.h"

#include <algorithm>

#include "host/log.h"

ObjectPool::ObjectPool(Callbacks callbacks, bool collectionCheck, int defaultCapacity, int maxSize)
    : _callbacks(std::move(callbacks)), _collectionCheck(collectionCheck), _maxSize(maxSize) {
  _inactive.reserve(static_cast<size_t>(std::max(defaultCapacity, 0)));
}

// Linear search, run on each release when _collectionCheck is set.
bool ObjectPool::Holds(const host::GameObject* object) const {
  return std::find(_inactive.begin(), _inactive.end(), object) != _inactive.end();
}

host::GameObject* ObjectPool::Get() {
  host::GameObject* object = nullptr;
  if (!_inactive.empty()) {
    object = _inactive.back();
    _inactive.pop_back();
  } else {
    if (_callbacks.create) object = _callbacks.create();
    if (!object) return nullptr;
    ++_countAll;
  }
  if (_callbacks.onTake) _callbacks.onTake(object);
  return object;
}

void ObjectPool::Prewarm(int count) {
  count = std::min(count, _maxSize);
  if (count > 0) _inactive.reserve(static_cast<size_t>(count));
  // Copies in use count too: with 3 handed out and a count of 5, two more are made.
  while (_countAll < count && _callbacks.create) {
    host::GameObject* object = _callbacks.create();
    if (!object) return;
    ++_countAll;
    _inactive.push_back(object);
  }
}

void ObjectPool::Release(host::GameObject* object) {
  if (!object) return;
  if (_collectionCheck && Holds(object)) {
    host::Log::Error("Trying to release an object that has already been released to the pool.");
    return;
  }
  // Runs before the room check, so a surplus copy is deactivated first and destroyed after.
  if (_callbacks.onRelease) _callbacks.onRelease(object);
  if (CountInactive() < _maxSize) {
    _inactive.push_back(object);
  } else {
    --_countAll;
    if (_callbacks.onDestroy) _callbacks.onDestroy(object);
  }
}
