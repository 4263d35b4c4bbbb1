#pragma once
// Scene objects, components and transforms.
//
// Lifecycle of a component: Awake once when added (inactive objects included), OnEnable at every
// activation, Start before its first Update, Update once per frame while active and enabled, OnDisable
// at every deactivation, OnDestroy once. Destroy() is deferred to the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/math.h"
#include "host/routine.h"

namespace host {

class Component;
class GameObject;
class Scene;
class RoutineScheduler;

enum class Space { Self, World };

// Changes whenever a parent, a component or an object comes or goes: what is worked out from the
// hierarchy (a rectangle's parent rectangle, its canvas) can be kept until it changes.
uint64_t HierarchyVersion();

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // A descendant by name, or by path "a/b/c".
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;

  Vector3 localPosition{0.0f};
  Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale{1.0f};

  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 lossyScale() const;
  void SetEulerAngles(Vector3 degrees);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(Vector3 degrees);

  Vector3 forward() const;
  Vector3 up() const;
  Vector3 right() const;

  void Translate(Vector3 delta, Space space = Space::Self);
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

class GameObject {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool destroyed() const { return destroyPending_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  // Runs setup on the new component before its Awake (the values a scene file would set).
  template <class T, class Setup>
  T* AddComponentWith(Setup&& setup) {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    setup(*raw);
    Attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children_)
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children_)
      child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);

  Scene* scene_;
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool leaving_ = false;  // in the subtree being removed from the scene now
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return &gameObject_->transform_; }
  const std::string& name() const { return gameObject_->name; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy_ && !destroyed_; }

  // Runs the routine at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);  // clears the handle
  void StopAllRoutines();
  bool IsRunning(RoutineHandle handle) const;
  // Delayed call by name (game time).
  void Invoke(std::string name, float delay, std::function<void()> action);
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineScheduler;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  std::vector<RoutineRecord*> routines_;
};

// Publishes a manager's shared instance. The scene's tear-down clears every published slot, so a test
// never sees a manager of a scene that is gone.
// clear empties the slot it is given, through the slot's own type.
void PublishInstanceSlot(void* slot, void (*clear)(void* slot));
template <class T>
void PublishInstance(T*& slot, T* self) {
  slot = self;
  PublishInstanceSlot(&slot, [](void* s) { *static_cast<T**>(s) = nullptr; });
}
template <class T>
void RetractInstance(T*& slot, T* self) {
  if (slot == self) slot = nullptr;
}

class Scene {
 public:
  Scene();
  ~Scene();  // destroys every object now (OnDisable, OnDestroy) and clears shared instances
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Current() { return current_; }

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Deferred to the end of the frame; children go with their parent.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Objects by name (active or not), first match in creation order.
  GameObject* Find(std::string_view name) const;
  int objectCount() const { return static_cast<int>(objects_.size()); }
  // Every object in creation order, those waiting for destruction included (automation walks them).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Frame phases, called by the frame loop in this order.
  void RunStarts();
  void RunUpdates();
  void RunRoutines();
  void RunEndOfFrame();
  void RunDestroys();

  RoutineScheduler& routines() { return *routines_; }

  // Destroys every object at once (no deferral).
  void Clear();

 private:
  friend class GameObject;
  friend class Component;
  void Register(Component* c);
  void DestroyNow(GameObject* object);

  static inline Scene* current_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; swept after destroys
  // Those not started yet, in creation order, looked through only when one may have become ready
  // (registered, enabled, its object made active): most of a built scene waits inactive (closed
  // windows), and looking through it every frame cost a tenth of an undrawn frame.
  std::vector<Component*> unstarted_;
  bool startsPending_ = false;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::unique_ptr<RoutineScheduler> routines_;
};

// Shorthands for the current scene.
inline void Destroy(GameObject* object) {
  object->scene()->Destroy(object);
}
inline void Destroy(Component* component) {
  component->gameObject()->scene()->Destroy(component);
}

}  // namespace host
