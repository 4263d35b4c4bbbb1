/*
 * Keeps a tree of objects and takes their components through attach, enable, start, update and
 * destroy. The scene owns the objects and each object owns its components, while the component
 * lists, transform links and destroy queues hold plain pointers that must be taken out before
 * their target is freed. Attach registers a component, RunStarts and RunUpdates walk the
 * registered ones, and RunDestroys frees what Destroy queued. Activity flows down from parent to
 * child through RefreshActive. Callbacks may change the scene while it is being walked, so flags
 * are set before a callback runs and lists are walked by index or from a copy.
 */
#include "host/scene.h"

#include <algorithm>

#include "host/assert.h"
#include "host/log.h"
#include "host/routine_scheduler.h"

namespace host {

// ---------------------------------------------------------------- shared instances

namespace {
// The address of a shared instance pointer with its type erased. clear knows the type, so slots of
// different types fit in one list.
struct InstanceSlot {
  void* slot;
  void (*clear)(void*);
};
// A static inside the function is built at first use, so publishing works even from another file's
// static initialiser.
std::vector<InstanceSlot>& InstanceSlots() {
  static std::vector<InstanceSlot> slots;
  return slots;
}
}  // namespace

// A slot is listed once however often it is published, and it stays listed: Scene::Clear empties
// the pointer but keeps the entry. The variable behind the slot must therefore outlive the scenes.
void PublishInstanceSlot(void* slot, void (*clear)(void* slot)) {
  auto& slots = InstanceSlots();
  if (std::none_of(slots.begin(), slots.end(), [slot](const InstanceSlot& s) { return s.slot == slot; }))
    slots.push_back({slot, clear});
}

// ---------------------------------------------------------------- Transform

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

// Each path part is looked for among direct children only, so a plain name does not reach a
// grandchild. The first match is final: with two children "a" of which only the second holds "b",
// the path "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject_->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path walked nowhere and gives null, not this transform. A trailing slash does no
  // harm: "a/" finds the same as "a".
  return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  s.push_back(this);
}

// A transform counts as a child of itself, so SetParent refuses both itself and its descendants
// with this one test.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

namespace {
uint64_t hierarchyVersion = 1;
void HierarchyChanged() {
  ++hierarchyVersion;
}
}  // namespace

uint64_t HierarchyVersion() {
  return hierarchyVersion;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A loop in the parent links would leave the walks up the tree, such as IsChildOf and
  // localToWorldMatrix, without an end.
  if (!PUX_ASSERT(!parent || !parent->IsChildOf(this),
                  "Transform.SetParent: an object cannot become a child of its own descendant")) {
    Log::Error("Transform.SetParent: '" + gameObject_->name + "' stays where it is");
    return;
  }
  // Read before the links change, because all three are worked out through parent_.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  HierarchyChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    // The scale is divided per axis: a world scale of 3 under a parent scale of 2 becomes 1.5
    // locally. On an axis where the parent's scale is 0 the world number is stored as it is, which
    // avoids dividing by zero.
    for (int i = 0; i < 3; ++i) localScale[i] = ps[i] != 0.0f ? worldScale[i] / ps[i] : worldScale[i];
  }
  // Comes last, so the OnEnable and OnDisable it may call see the new parent and the final pose. A
  // root has no parent to switch it off, hence true.
  gameObject_->RefreshActive(parent_ ? parent_->gameObject_->activeInHierarchy_ : true);
}

Matrix4 Transform::localToWorldMatrix() const {
  // Translation x rotation x scale written out: the same numbers as the three 4x4 products (their
  // other terms are exact zeros and ones), at a fraction of the work for every sprite every frame.
  const glm::mat3 r = glm::mat3_cast(localRotation);
  Matrix4 local(Vector4(r[0] * localScale.x, 0.0f), Vector4(r[1] * localScale.y, 0.0f),
                Vector4(r[2] * localScale.z, 0.0f), Vector4(localPosition, 1.0f));
  // The parent's matrix stands on the left, so a point goes through the local matrix first and
  // then up through each ancestor.
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

// localPosition is given in the parent's space, so only the parent's matrix applies; the object's
// own rotation and scale do not move its origin.
Vector3 Transform::position() const {
  if (!parent_) return localPosition;
  return Vector3(parent_->localToWorldMatrix() * Vector4(localPosition, 1.0f));
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(world, 1.0f)) : world;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

// The inverse cancels the parent's rotation, so that rotation() multiplies back to world.
// Normalizing keeps rounding errors from building up over repeated calls.
void Transform::SetRotation(Quaternion world) {
  localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

// Multiplies scales axis by axis and ignores rotation, so it is exact only while the axes line up.
// Under a parent scaled (2,1,1), a child turned 90 degrees about z still reports 2 on x, though
// its y axis is the one stretched.
Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale : localScale;
}

void Transform::SetEulerAngles(Vector3 d) {
  SetRotation(Euler(d));
}
Vector3 Transform::localEulerAngles() const {
  return EulerAngles(localRotation);
}
void Transform::SetLocalEulerAngles(Vector3 d) {
  localRotation = Euler(d);
}

Vector3 Transform::forward() const {
  return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::up() const {
  return rotation() * Vector3(0, 1, 0);
}
Vector3 Transform::right() const {
  return rotation() * Vector3(1, 0, 0);
}

// Self turns delta by the rotation but does not scale it, so the distance moved is in world units
// in both spaces.
void Transform::Translate(Vector3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set before Register and Awake, since almost everything a component can call goes through
  // gameObject_.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  HierarchyChanged();
  scene_->Register(raw);
  raw->Awake();
  // Awake may have disabled the component or switched the object, so the state is read afresh. If
  // switching the object off and on already ran OnEnable, enabledCalled_ prevents a second call.
  if (activeInHierarchy_ && raw->enabled_ && !raw->destroyed_ && !raw->enabledCalled_) {
    raw->enabledCalled_ = true;
    raw->OnEnable();
  }
}

// Under an inactive parent only activeSelf_ changes and no callback runs; the new value counts
// once the parent becomes active.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_.parent_;
  RefreshActive(p ? p->gameObject_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // The subtree depends on this object only through this value, so when it stays the same nothing
  // below needs a visit.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) scene_->startsPending_ = true;
  // Callbacks may add components or children: index loops and a copy of the children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (now) {
      if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      // Done for disabled components too: SetEnabled leaves routines alone, so a disabled
      // component can still have some.
      scene_->routines().StopAll(c);
    }
  }
  // The copy lives on one stack shared by the nested calls (each pops its own part), so switching a
  // tree on or off allocates nothing once the stack has grown.
  static std::vector<Transform*> pending;
  const size_t first = pending.size();
  pending.insert(pending.end(), transform_.children_.begin(), transform_.children_.end());
  const size_t end = pending.size();
  for (size_t i = first; i < end; ++i) {
    // Read by index each time, because a nested call may grow the shared stack and move its
    // storage.
    Transform* child = pending[i];
    // A callback may have moved the child to another parent, whose own state then counts. It may
    // also have switched this object again, so the current activeInHierarchy_ is passed on, not
    // now.
    if (child->parent_ == &transform_) child->gameObject_->RefreshActive(activeInHierarchy_);
  }
  pending.resize(first);
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // RunStarts skips its scan unless this is set, so a component enabled for the first time would
  // otherwise not get its Start.
  if (enabled && !started_) gameObject_->scene_->startsPending_ = true;
  if (destroyed_ || !gameObject_->activeInHierarchy_) return;
  if (enabled && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

// Only the object has to be active: a disabled component may start routines. A refused start gives
// an empty handle, which StopRoutine and IsRunning accept.
RoutineHandle Component::StartRoutine(Routine routine) {
  if (!PUX_ASSERT(gameObject_->activeInHierarchy_ && !destroyed_,
                  "StartRoutine on an inactive or destroyed object: its routines could never run")) {
    Log::Error("Routine couldn't be started because the game object '" + gameObject_->name +
               "' is inactive!");
    return {};
  }
  return gameObject_->scene_->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (!handle) return;
  // Looked up by id, since a handle may outlive its record. If none matches, the handle is still
  // cleared.
  for (RoutineRecord* r : routines_)
    if (r->id == handle.id) {
      gameObject_->scene_->routines().Stop(r);
      break;
    }
  handle = {};
}

void Component::StopAllRoutines() {
  gameObject_->scene_->routines().StopAll(this);
}

bool Component::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  for (RoutineRecord* r : routines_)
    if (r->id == handle.id) return r->alive;
  return false;
}

namespace {
// Both parameters are taken by value, so they live in the coroutine's frame through the wait;
// references could dangle by then.
Routine DelayedCall(float delay, std::function<void()> action) {
  co_await Wait::Seconds(delay);
  if (action) action();
}
}  // namespace

// The delayed call is an ordinary routine with a name on its record. StopAllRoutines or
// deactivating the object therefore cancels it too, and one name can be pending several times.
void Component::Invoke(std::string name, float delay, std::function<void()> action) {
  if (!PUX_ASSERT(gameObject_->activeInHierarchy_ && !destroyed_,
                  "Invoke on an inactive or destroyed object: the call could never run")) {
    Log::Error("Invoke '" + name + "' ignored: the game object '" + gameObject_->name + "' is inactive");
    return;
  }
  gameObject_->scene_->routines().Start(this, DelayedCall(delay, std::move(action)), std::move(name));
}

void Component::CancelInvoke(std::string_view name) {
  // A copy keeps the loop valid even if Stop changes routines_. Every call pending under the name
  // is stopped, not just the first.
  auto list = routines_;
  for (RoutineRecord* r : list)
    if (r->name == name) gameObject_->scene_->routines().Stop(r);
}

bool Component::IsInvoking(std::string_view name) const {
  for (RoutineRecord* r : routines_)
    if (r->alive && r->name == name) return true;
  return false;
}

// ---------------------------------------------------------------- Scene

Scene::Scene() : routines_(std::make_unique<RoutineScheduler>()) {
  current_ = this;
}

Scene::~Scene() {
  Clear();
  routines_->Clear();
  // A scene created later may have become the current one and must stay so.
  if (current_ == this) current_ = nullptr;
}

void Scene::Clear() {
  // Destroy roots until none is left: an OnDestroy may create objects, which go in the next round. A
  // scene whose every round creates more never empties; that is a mistake in the OnDestroy.
  constexpr int kMaxClearRounds = 64;
  for (int round = 0; !objects_.empty(); ++round) {
    if (!PUX_ASSERT(round < kMaxClearRounds,
                    "Scene::Clear: an OnDestroy creates an object every time one goes")) {
      Log::Error("scene: " + std::to_string(objects_.size()) + " object(s) dropped without OnDestroy");
      objects_.clear();
      HierarchyChanged();
      break;
    }
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
      if (!o->transform_.parent_ && !o->destroyPending_) roots.push_back(o.get());
    // All roots are marked before the first one goes, so an OnDestroy no longer gets a later root
    // from Find and cannot queue it again.
    for (GameObject* r : roots) r->destroyPending_ = true;
    for (GameObject* r : roots) DestroyNow(r);
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    if (roots.empty()) {
      objects_.clear();
      HierarchyChanged();
    }
  }
  // Objects dropped by objects_.clear() did not pass through DestroyNow, which otherwise takes
  // their components off these lists.
  components_.clear();
  unstarted_.clear();
  // Emptied last, so the OnDestroy calls above can still reach the shared instances.
  for (const InstanceSlot& s : InstanceSlots()) s.clear(s.slot);
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  // Keeps the local values and takes over the parent's activity before any component is attached,
  // so Awake already sees the right state.
  if (parent) raw->transform_.SetParent(parent, false);
  return raw;
}

void Scene::Register(Component* c) {
  components_.push_back(c);
  unstarted_.push_back(c);
  startsPending_ = true;
}

// Lists a parent before its children, which gives the order of the callbacks in DestroyNow.
static void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (Transform* c : o->transform()->children()) CollectSubtree(c->gameObject(), out);
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  // Only the top object is queued. The subtree is marked at once, so Find skips it and a later
  // Destroy of a child returns early.
  destroyQueue_.push_back(object);
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) o->destroyPending_ = true;
}

// The component is not marked, only queued, and goes on working until RunDestroys. With no flag to
// test, the queue itself is searched for duplicates.
void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), component) ==
      componentDestroyQueue_.end())
    componentDestroyQueue_.push_back(component);
}

GameObject* Scene::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->name == name) return o.get();
  return nullptr;
}

void Scene::RunStarts() {
  if (!startsPending_) return;
  // Cleared before the loop, so that a Start which registers or activates something sets it again
  // for the next frame.
  startsPending_ = false;
  // Those a Start registers wait for the next frame.
  const size_t count = unstarted_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = unstarted_[i];
    if (c->isActiveAndEnabled()) {
      // Set before the call, which makes RunUpdates accept the component from this frame on.
      c->started_ = true;
      c->Start();
    }
  }
  // Components still inactive stay listed; RefreshActive or SetEnabled asks for the next scan.
  std::erase_if(unstarted_, [](Component* c) { return c->started_ || c->destroyed_; });
}

void Scene::RunUpdates() {
  // The count is fixed up front, so components added by an Update wait for a later frame. Destroy
  // is deferred, so the list does not shrink meanwhile.
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Scene::RunRoutines() {
  routines_->RunPhase(false);
}
void Scene::RunEndOfFrame() {
  routines_->RunPhase(true);
}

// Works in two passes: every OnDisable in the subtree comes before the first OnDestroy, so no
// OnDestroy finds a neighbour that is still enabled.
void Scene::DestroyNow(GameObject* object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) o->destroyPending_ = true;
  for (GameObject* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      routines_->StopAll(c);
    }
  }
  for (GameObject* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      // Set before OnDestroy, so isActiveAndEnabled is already false there and StartRoutine and
      // Invoke refuse.
      c->destroyed_ = true;
      c->OnDestroy();
      routines_->StopAll(c);  // OnDestroy must not leave a routine behind
    }
  }
  HierarchyChanged();
  if (Transform* p = object->transform_.parent_) std::erase(p->children_, &object->transform_);
  object->transform_.parent_ = nullptr;
  // Both lists must let go of the components before objects_ frees them below.
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(unstarted_, [](Component* c) { return c->destroyed_; });
  // Marked rather than looked up in the subtree: a scene torn down root by root stays linear.
  for (GameObject* o : subtree) {
    o->transform_.children_.clear();
    o->leaving_ = true;
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->leaving_; });
}

void Scene::RunDestroys() {
  // An OnDestroy may destroy more: those go in the next round of the same frame. Rounds that never
  // end mean an OnDestroy that keeps creating and destroying; what is left waits for the next frame.
  constexpr int kMaxDestroyRounds = 1000;
  for (int round = 0; !destroyQueue_.empty() || !componentDestroyQueue_.empty(); ++round) {
    if (!PUX_ASSERT(round < kMaxDestroyRounds, "an OnDestroy destroys something new every time it runs"))
      break;
    // Taking the queue over lets callbacks queue more without disturbing this loop. The clear is
    // needed because a moved-from vector has no guaranteed content.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : components) {
      if (c->destroyed_) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      routines_->StopAll(c);
      c->destroyed_ = true;
      c->OnDestroy();
      routines_->StopAll(c);
      std::erase(components_, c);
      // A started component already left unstarted_ in RunStarts, so the search is spared.
      if (!c->started_) std::erase(unstarted_, c);
      HierarchyChanged();
      auto& list = c->gameObject_->components_;
      // This frees the component, so c must not be used after it.
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // An object whose ancestor is queued goes with the ancestor.
    std::vector<GameObject*> tops;
    for (GameObject* o : queue) {
      bool underQueued = false;
      // If a child is destroyed first and its parent after it, both are queued. The child is
      // skipped here and DestroyNow on the parent frees the two together.
      for (Transform* t = o->transform_.parent_; t && !underQueued; t = t->parent_)
        underQueued = std::find(queue.begin(), queue.end(), t->gameObject_) != queue.end();
      if (!underQueued) tops.push_back(o);
    }
    for (GameObject* o : tops) DestroyNow(o);
  }
}

}  // namespace host
