/*
 * Checks the order of component callbacks, how activation and destruction travel through a tree of
 * objects, and how transforms keep their pose and links. Recorder components append
 * "label.Callback" to one shared list, which a CallLog provides for the length of a test, and the
 * tests compare that list as a whole, so an extra or misplaced callback fails them too.
 * Destruction is marked at once but carried out at the end of a step, so many tests step once more
 * before counting objects. Small components that move, create or destroy objects from inside their
 * callbacks test the scene while it is in the middle of such work.
 */
#include "host/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/expect_misuse.h"
#include "test_world.h"

using namespace host;

namespace {

std::vector<std::string>* gCalls = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string label = "r") : label_(std::move(label)) {}
  int updates = 0;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    // Notes the first update alone, so the expected lists do not depend on how many frames a test
    // steps; the count in updates tells the rest.
    if (updates == 1) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    // The list is absent in tests that use a Recorder without a CallLog; its callbacks then leave
    // no trace.
    if (gCalls) gCalls->push_back(label_ + "." + what);
  }
  std::string label_;
};

class Manager : public Component {
 public:
  // Static, so it outlives any one world: unless OnDestroy retracts it, it would point at a freed
  // component in the next test.
  static inline Manager* Instance = nullptr;

 protected:
  void Awake() override { PublishInstance(Instance, this); }
  void OnDestroy() override { RetractInstance(Instance, this); }
};

// Declare it before the TestWorld: locals go in reverse order, so the world's teardown callbacks
// still find the list alive. Two at once would not nest, since the destructor sets the pointer to
// null and does not restore the earlier one.
struct CallLog {
  std::vector<std::string> calls;
  CallLog() { gCalls = &calls; }
  ~CallLog() { gCalls = nullptr; }
};

}  // namespace

TEST(Scene, LifecycleRunsInDocumentedOrder) {
  CallLog log;
  TestWorld w;
  GameObject* go = w.Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  // Awake and OnEnable run inside AddComponent, before any step; Start and the first update wait
  // for the next one.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  w.Step();
  go->SetActive(false);
  // Switching off and on again repeats OnDisable and OnEnable but not Start, as the full list
  // below shows.
  go->SetActive(true);
  w.scene().Destroy(go);
  EXPECT_EQ(r->updates, 1);  // destroy waits for the end of the frame
  w.Step();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.OnDisable", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(w.scene().objectCount(), 0);
}

TEST(Scene, InactiveObjectAwakesButNeverStartsUntilActivated) {
  CallLog log;
  TestWorld w;
  GameObject* go = w.Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>("a");
  w.Step(3);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake"}));
  go->SetActive(true);
  w.Step();
  EXPECT_EQ(r->updates, 1);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

// Components wait unstarted, frame after frame, until each becomes ready in its own way: then it
// starts once, before its first update, and never earlier.
TEST(Scene, AComponentStartsOnTheFrameItBecomesReadyWhicheverWayItDoes) {
  CallLog log;
  TestWorld w;
  GameObject* grandparent = w.Create("g");
  GameObject* parent = w.Create("p", grandparent->transform());
  GameObject* deep = w.Create("d", parent->transform());
  grandparent->SetActive(false);
  auto* underInactive = deep->AddComponent<Recorder>("deep");
  // On an active object, so it wakes and is enabled first; it is then held back by its own switch
  // and not by a parent's.
  auto* disabled = w.Create("e")->AddComponent<Recorder>("disabled");
  disabled->SetEnabled(false);
  // Created when the grandparent is already off, unlike "d", which was there before the switch.
  GameObject* moved = w.Create("m", grandparent->transform());
  auto* reparented = moved->AddComponent<Recorder>("moved");
  w.Step(5);
  // Counts cannot be negative, so a sum of 0 means that none of the three has updated.
  EXPECT_EQ(underInactive->updates + disabled->updates + reparented->updates, 0);

  disabled->SetEnabled(true);
  w.Step();
  EXPECT_EQ(disabled->updates, 1);
  EXPECT_EQ(underInactive->updates, 0);

  moved->transform()->SetParent(nullptr, false);  // out from under the inactive one
  w.Step();
  EXPECT_EQ(reparented->updates, 1);

  w.Step(3);
  grandparent->SetActive(true);
  w.Step();
  EXPECT_EQ(underInactive->updates, 1);
  for (const char* label : {"deep", "disabled", "moved"}) {
    const std::string start = std::string(label) + ".Start", update = std::string(label) + ".Update";
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), start), 1) << label;
    // Compares positions in the list: a smaller index for Start means it ran before the first
    // update.
    EXPECT_LT(std::find(log.calls.begin(), log.calls.end(), start) - log.calls.begin(),
              std::find(log.calls.begin(), log.calls.end(), update) - log.calls.begin())
        << label;
  }
}

TEST(Scene, ParentDeactivationReachesChildrenAndDestroyTakesThem) {
  CallLog log;
  TestWorld w;
  GameObject* parent = w.Create("p");
  GameObject* child = w.Create("c", parent->transform());
  child->AddComponent<Recorder>("c");
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // Its own switch is untouched by the parent's, which is why turning the parent back on is enough
  // to enable the child again.
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  w.scene().Destroy(parent);
  // Destroying the parent marks the child at once, though its callbacks still wait for the step
  // below.
  EXPECT_TRUE(child->destroyed());
  w.Step();
  // A destroyed object still lives out its frame.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable",
                                                 "c.Start", "c.Update", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(w.scene().objectCount(), 0);
}

// A child's OnDisable rearranging the tree while it is switched off: the grandchildren are reached, the
// sibling taken away is left alone, the child born meanwhile starts inactive.
class Rearranger : public Recorder {
 public:
  using Recorder::Recorder;
  Transform* takeAway = nullptr;
  Transform* bornUnder = nullptr;
  GameObject* born = nullptr;

 protected:
  void OnDisable() override {
    Recorder::OnDisable();
    if (takeAway) takeAway->SetParent(nullptr);
    if (bornUnder) born = gameObject()->scene()->CreateObject("n", bornUnder);
    // Makes the rearranging happen once: a later OnDisable, such as one at teardown, must not move
    // or create anything again.
    takeAway = bornUnder = nullptr;
  }
};

TEST(Scene, SwitchingATreeOffSurvivesCallbacksThatRearrangeIt) {
  CallLog log;
  TestWorld w;
  GameObject* p = w.Create("p");
  GameObject* a = w.Create("a", p->transform());
  // The tree is p over a, b and c, with a1 and a2 under a. Since a is switched off first, its
  // callback changes p's list of children while p is still working through it.
  GameObject* a1 = w.Create("a1", a->transform());
  GameObject* a2 = w.Create("a2", a->transform());
  GameObject* b = w.Create("b", p->transform());
  GameObject* c = w.Create("c", p->transform());
  auto* rearranger = a->AddComponent<Rearranger>("a");
  for (auto [go, name] : {std::pair{a1, "a1"}, std::pair{a2, "a2"}, std::pair{b, "b"}, std::pair{c, "c"}})
    go->AddComponent<Recorder>(name);
  rearranger->takeAway = c->transform();
  rearranger->bornUnder = p->transform();
  // Drops the Awake and OnEnable entries from the setup, so the list below holds just what
  // switching off causes.
  log.calls.clear();
  p->SetActive(false);
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{"a.OnDisable", "a1.OnDisable", "a2.OnDisable", "b.OnDisable"}));
  for (GameObject* off : {a, a1, a2, b}) EXPECT_FALSE(off->activeInHierarchy()) << off->name;
  EXPECT_TRUE(c->activeInHierarchy());
  ASSERT_NE(rearranger->born, nullptr);
  EXPECT_FALSE(rearranger->born->activeInHierarchy());
  log.calls.clear();
  p->SetActive(true);
  // The entry for "c" is missing because it now stands outside p and was not switched off; the
  // newborn has no Recorder, so its state is checked directly.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a.OnEnable", "a1.OnEnable", "a2.OnEnable", "b.OnEnable"}));
  EXPECT_TRUE(rearranger->born->activeInHierarchy());
}

TEST(Scene, DestroyingChildAndParentInOneFrameIsSafe) {
  TestWorld w;
  GameObject* parent = w.Create("p");
  GameObject* child = w.Create("c", parent->transform());
  child->AddComponent<Recorder>();
  w.scene().Destroy(child);
  // The child is now doomed twice, by its own call and through its parent; the step must still
  // take it away once and end with no objects.
  w.scene().Destroy(parent);
  w.Step();
  EXPECT_EQ(w.scene().objectCount(), 0);
}

TEST(Scene, GetComponentFindsByTypeAndInChildren) {
  TestWorld w;
  GameObject* root = w.Create("root");
  GameObject* child = w.Create("child", root->transform());
  auto* r = child->AddComponent<Recorder>();
  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
  // A base type matches a derived component as well.
  EXPECT_EQ(child->GetComponent<Component>(), r);
  EXPECT_EQ(root->transform()->Find("child"), child->transform());
  EXPECT_EQ(w.scene().Find("child"), child);
}

TEST(Scene, TearDownClearsSharedInstances) {
  {
    TestWorld w;
    w.Create("manager")->AddComponent<Manager>();
    // Without this check the last one could pass on a pointer that was not set in the first place.
    ASSERT_NE(Manager::Instance, nullptr);
  }
  EXPECT_EQ(Manager::Instance, nullptr);
}

TEST(Transform, WorldPoseFollowsParent) {
  TestWorld w;
  GameObject* parent = w.Create("p");
  GameObject* child = w.Create("c", parent->transform());
  parent->transform()->localPosition = {10, 0, 0};
  parent->transform()->localRotation = AngleAxis(90, {0, 1, 0});
  parent->transform()->localScale = {2, 2, 2};
  child->transform()->localPosition = {0, 0, 1};
  // Scale applies first, then rotation, then the parent's position: (0,0,1) becomes (0,0,2), then
  // (2,0,0), then (12,0,0).
  Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 12, 1e-4);  // +Z turned 90° about Y points to +X, scaled by 2
  EXPECT_NEAR(p.y, 0, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  EXPECT_NEAR(child->transform()->lossyScale().x, 2, 1e-5);

  // Takes a world position and works back through the parent: the offset (-10,5,0), turned back
  // and halved, gives a local position of (0,2.5,-5).
  child->transform()->SetPosition({0, 5, 0});
  EXPECT_NEAR(child->transform()->position().y, 5, 1e-4);
  child->transform()->SetParent(nullptr, true);  // keeps the world pose
  // With no parent, local and world are the same: y goes from 2.5 to 5, and the scale takes over
  // the parent's factor, from 1 to 2.
  EXPECT_NEAR(child->transform()->localPosition.y, 5, 1e-4);
  EXPECT_NEAR(child->transform()->localScale.x, 2, 1e-4);
}

TEST(Transform, SetParentRefusesCycles) {
  TestWorld w;
  GameObject* a = w.Create("a");
  GameObject* b = w.Create("b", a->transform());
  EXPECT_MISUSE(a->transform()->SetParent(b->transform()), "own descendant");
  // A refused call must leave both links as they were; a half-made change would cut the pair off
  // from the root or loop it.
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST(Transform, SiblingOrder) {
  TestWorld w;
  GameObject* root = w.Create("root");
  GameObject* a = w.Create("a", root->transform());
  GameObject* b = w.Create("b", root->transform());
  // The order goes from a, b to b, a; indices count from 0, so a ends at 1.
  a->transform()->SetAsLastSibling();
  EXPECT_EQ(root->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
}

namespace {

// Destroys the next link of a chain when it goes.
class ChainLink : public host::Component {
 public:
  host::GameObject* next = nullptr;

 protected:
  void OnDestroy() override {
    // Asks for a destroy while another is being carried out, so the scene's pending work grows as
    // it is worked through.
    if (next) host::Destroy(next);
  }
};

// Leaves a copy of itself behind every time it goes.
class Respawner : public host::Component {
 public:
  // Shared by all copies, so one write stops the whole line of respawns. Nothing sets it back to
  // true, so another test that needs respawning must do so itself.
  static inline bool respawn = true;

 protected:
  void OnDestroy() override {
    if (respawn) gameObject()->scene()->CreateObject("again")->AddComponent<Respawner>();
  }
};

}  // namespace

TEST(Scene, ALongChainOfDestroysEndsWithinTheFrame) {
  TestWorld w;
  std::vector<GameObject*> chain;
  for (int i = 0; i < 40; ++i) chain.push_back(w.Create("link" + std::to_string(i)));
  // Makes 39 links for 40 objects; the last object gets no component and ends the chain.
  for (int i = 0; i + 1 < 40; ++i) chain[i]->AddComponent<ChainLink>()->next = chain[i + 1];
  host::Destroy(chain[0]);
  // One step has to see all 40 destroys through, though each of the last 39 is asked for by the
  // one before it.
  w.Step();
  EXPECT_EQ(w.scene().objectCount(), 0);
}

TEST(Scene, AClearThatNeverEmptiesIsAMistake) {
  TestWorld w;
  w.Create("first")->AddComponent<Respawner>();
  EXPECT_MISUSE(w.scene().Clear(), "creates an object every time one goes");
  // Where asserts do not abort, Clear returns after reporting and must still leave the scene
  // empty, though the last object to go tried to create another.
  if (!PUX_ASSERT_ABORTS) {
    EXPECT_EQ(w.scene().objectCount(), 0);
  }
  Respawner::respawn = false;  // so this world can end where the death test left it alive
}
