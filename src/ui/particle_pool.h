#pragma once
// What a pooled effect needs of its pool: to be given back.
namespace host {
class GameObject;
}

class IParticlePool {
 public:
  virtual ~IParticlePool() = default;
  // Takes the object back (the pool deactivates it).
  virtual void Release(host::GameObject* object) = 0;
};
