/*
 * Extends the core board so that Puxes can be dragged, merged and heard, and offers that setup as
 * a fixture. BuildMergeBoard starts from BuildBoard's result, wraps the Pux templates, adds the
 * ethereal pools and then creates the scene objects a merge reaches. The returned MergeBoard holds
 * plain pointers into the TestWorld's scene, so it is of use only while that world lives.
 * MergeGame stores the tutorial flag first, builds the board and steps one frame before a test
 * body runs. Tests then spawn Puxes with Spawn, read the stored game data through StoredIn and
 * StagesIn, and count sounds with Plays.
 */
#pragma once
// The core test board with everything a merge touches: draggable Puxes with colliders, a ground to
// carry them over, three ethereal stages, the merge effect and off-area notice props, the splash, the
// pop-up layer and an audio manager on the null backend that records every sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../core/game_env.h"
#include "core/generic_object.h"
#include "creatures/combination_manager.h"
#include "creatures/drag_pux.h"
#include "creatures/ethereal_pux.h"
#include "creatures/evolution_splash_manager.h"
#include "creatures/pux_visual_hide.h"
#include "economy/coins_generator.h"
#include "host/animator.h"
#include "host/backends/null/null_audio.h"
#include "host/sprite_renderer.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "progression/achievement_manager.h"
#include "ui/animation_pux_off_area.h"
#include "ui/audio_manager_ui.h"
#include "ui/complex_ui_anims_manager.h"

namespace test {

// Layer numbers, not masks: DragPux gets 1 << 8 = 256, which covers the Puxes and leaves out the
// ground on layer 9.
inline constexpr int kPuxLayer = 8;
inline constexpr int kGroundLayer = 9;

// The clip carries the name of its sound, because Plays later finds the recorded events by that
// name.
inline std::shared_ptr<const host::AudioClip> TestClip(const std::string& name) {
  return host::AudioClip::FromSamples(name, 1, 1000, std::vector<int16_t>(200, 1000));
}

// Every effect the game plays, and three music layers.
inline ScriptableSoundFont TestSoundFont() {
  ScriptableSoundFont f;
  for (const char* n : {"breakmetalcrate", "breakwoodcrate", "buy", "coin", "confetti", "error", "evosound2",
                        "fallmetalcrate", "fallwoodcrate", "lootboxAnim", "Move", "newevolution",
                        "newevolutionshow", "openwindow"}) {
    GameSound s;
    s.name = n;
    s.audioClip = TestClip(n);
    // Set for the effects only; the music entries below keep the field's default.
    s.necessarySources = 2;
    f.gameSounds.push_back(s);
  }
  for (const char* n : {"Overworld0", "Overworld1", "Overworld2"}) {
    GameSound s;
    s.name = n;
    s.audioClip = TestClip(n);
    f.musicSounds.push_back(s);
  }
  return f;
}

// None of these pointers owns its object. Each stays null until BuildMergeBoard fills it in.
struct MergeBoard : Board {
  CombinationManager* merger = nullptr;
  AchievementManager* achievements = nullptr;
  EvolutionSplashManager* splash = nullptr;
  PoolManagerProps* props = nullptr;
  ComplexUIAnimsManager* anims = nullptr;
  AudioManagerUI* audio = nullptr;
  host::GameObject* ground = nullptr;
};

// What a tap pays: the smallest reward of every test Pux.
inline const CoinReward kTapReward{{}, {}, 3};

// Pux templates get a collider on the Pux layer, a DragPux, a hidden-visual child and a coin generator
// that pays kTapReward (and produces by itself only every 1000 s).
inline void MakeDraggable(PoolManager* pools) {
  for (PoolBox& box : pools->objectsToPool) {
    // Copied by value, because the next statement overwrites the member: a wrapper that looked the
    // function up again would call itself without end. Calling MakeDraggable twice on the same
    // pools would nest the wrappers and add each component twice.
    auto build = box.objectToPool.build;
    box.objectToPool.build = [build](host::GameObject& go) {
      // The earlier build has to run first, since it adds the Pux that GetComponent<Pux>() looks
      // up below.
      build(go);
      auto* coins = go.AddComponentWith<CoinsGenerator>([](CoinsGenerator& g) {
        // The entry keeps the address of a namespace-scope constant, so it stays valid for as long
        // as any Pux lives. With a single entry the pick has no other outcome, which makes the
        // coins of a tap predictable.
        g.rewardProbability = {{&kTapReward}};
        g.secondsBetweenDrops = 1000.0f;
        g.powerUpSeconds = 30.0f;
      });
      go.GetComponent<Pux>()->coinsGenerator = coins;
      go.layer = kPuxLayer;
      go.AddComponent<host::SphereCollider>()->radius = 0.5f;
      go.AddComponentWith<DragPux>([](DragPux& d) { d.puxMask = 1 << kPuxLayer; });
      host::GameObject* picture = go.scene()->CreateObject("Picture", go.transform());
      go.AddComponentWith<PuxVisualHide>([&](PuxVisualHide& h) { h.visuals = {picture}; });
    };
  }
}

// Ethereal stages are numbered on from the normal ones: with 18 normal stages and three ethereal
// ones, evolutionIndex runs 18, 19, 20. The count n comes from the normal pools, so those must be
// filled before this is called.
inline void AddEthereal(TestWorld& w, PoolManager* pools, int stages) {
  const int n = static_cast<int>(pools->objectsToPool.size());
  pools->objectsToPoolEthereal.resize(static_cast<size_t>(stages));
  for (int k = 0; k < stages; ++k) {
    PoolBox& box = pools->objectsToPoolEthereal[static_cast<size_t>(k)];
    box.objectToPool.name = "Ethereal" + std::to_string(k);
    box.objectToPool.position = {60.0f, 0.5f, 0.0f};
    // n and k are captured by value because the function is kept in the box and can run after this
    // loop has ended.
    box.objectToPool.build = [n, k](host::GameObject& go) {
      go.AddComponentWith<EtherealPux>([&](EtherealPux& e) {
        e.evolutionIndex = n + k;
        // With the default board, 18 stages at 6 per area take up areas 0 to 2, so 3 is the next
        // index. It is fixed and does not follow other arguments of BuildMergeBoard.
        e.areaIndex = 3;
        e.puxName = "Eterea " + std::to_string(k);
      });
    };
    // Called last for each box, when its name, position and build function are in place.
    box.BuildPool(&w.scene());
  }
}

inline MergeBoard BuildMergeBoard(TestWorld& w, int stages = 18, int puxPerArea = 6) {
  MergeBoard m;
  // Assigns only the Board part of m; the pointers that MergeBoard adds stay null until they are
  // set below.
  static_cast<Board&>(m) = BuildBoard(w, stages, puxPerArea);
  MakeDraggable(m.pools);
  AddEthereal(w, m.pools, 3);

  m.ground = w.Create("Ground");
  m.ground->layer = kGroundLayer;
  // The box is 1 high and centred at y = -0.5, so its top lies at y = 0. Along x it reaches from
  // 20 - 60 = -40 to 20 + 60 = 80, which includes the ethereal Puxes at x = 60.
  m.ground->transform()->localPosition = {20.0f, -0.5f, 0.0f};
  m.ground->AddComponent<host::BoxCollider>()->size = {120.0f, 1.0f, 60.0f};

  m.props = w.Create("PoolManagerProps")->AddComponentWith<PoolManagerProps>([](PoolManagerProps& p) {
    // One slot for each prop index from 0 to 7; a PROP_ constant used with this board must stay
    // below 8.
    p.propsToPool.resize(8);
    for (int i = 0; i < 8; ++i) {
      p.propsToPool[static_cast<size_t>(i)].objectToPool.name = "Prop" + std::to_string(i);
      p.propsToPool[static_cast<size_t>(i)].objectToPool.build = [](host::GameObject& go) {
        go.AddComponent<GenericObject>();
      };
    }
    // Replaces only the build function. The slot keeps its name from the loop, so a notice can be
    // found in the scene as "Prop" plus its index.
    p.propsToPool[PROP_OFF_AREA_NOTICE].objectToPool.build = [](host::GameObject& go) {
      go.AddComponent<host::ui::RectTransform>();
      auto* image = go.AddComponent<host::ui::Image>();
      auto* pooled = go.AddComponent<GenericObject>();
      auto* anim = go.AddComponent<host::SpriteAnimator>();
      host::AnimationClip clip;
      clip.name = "Notice";
      clip.length = 1.0f;
      anim->AddClip(clip);
      go.AddComponentWith<Animation_PuxOffArea>([&](Animation_PuxOffArea& a) {
        a.animator = anim;
        a.playAnimation = "Notice";
        a.puxImage = image;
        a.genericObject = pooled;
      });
    };
  });
  host::GameObject* noticeParent = w.Create("OffAreaParent");
  m.anims = w.Create("ComplexUIAnimsManager")
                ->AddComponentWith<ComplexUIAnimsManager>(
                    [&](ComplexUIAnimsManager& c) { c.offAreaParent = noticeParent->transform(); });

  m.merger = w.Create("CombinationManager")->AddComponent<CombinationManager>();
  m.achievements = w.Create("AchievementManager")->AddComponent<AchievementManager>();
  host::GameObject* splashRoot = w.Create("Splash");
  host::GameObject* parentSplash = w.Create("ParentSplash", splashRoot->transform());
  host::GameObject* card = w.Create("Card", parentSplash->transform());
  host::GameObject* cover = w.Create("CardHide", card->transform());
  host::GameObject* rays = w.Create("GodRays", parentSplash->transform());
  host::GameObject* final = w.Create("FinalCard", splashRoot->transform());
  // The two position markers hang under the root and not under parentSplash, so switching
  // parentSplash off leaves them active.
  final->transform()->localPosition = {0.0f, 8.0f, -6.0f};
  host::GameObject* provisional = w.Create("ProvisionalCard", splashRoot->transform());
  provisional->transform()->localPosition = {0.0f, -4.0f, -6.0f};
  m.splash = splashRoot->AddComponentWith<EvolutionSplashManager>([&](EvolutionSplashManager& s) {
    s.parentSplash = parentSplash;
    s.cardObject = card;
    s.cardHide = cover;
    s.godRays = rays;
    s.puxSprite = card->AddComponent<host::SpriteRenderer>();
    s.finalCardPosition = final->transform();
    s.provisionalPosition = provisional->transform();
    s.waitToNextAction = {2.0f, 3.0f};
  });
  // The game manager came with the core board, before the splash existed, so the link is made
  // here.
  m.gm->evolutionSplashManager = m.splash;

  m.audio = w.Create("AudioManager")->AddComponentWith<AudioManagerUI>([](AudioManagerUI& a) {
    a.soundFont = TestSoundFont();
  });
  return m;
}

// How many times an effect was started on the null backend.
inline int Plays(const std::string& clip) {
  host::NullAudioBackend* null = host::NullAudioBackend::Current();
  if (!null) return 0;
  return static_cast<int>(std::count_if(null->events().begin(), null->events().end(), [&](const auto& e) {
    return e.clip == clip &&
           (e.kind == host::NullAudioEvent::Kind::Play || e.kind == host::NullAudioEvent::Kind::PlayOneShot);
  }));
}

// A started game (tutorial done) with the merge board.
class MergeGame : public testing::Test {
 protected:
  void SetUp() override {
    // Stored before the board is built, so that whatever reads the flag during the build or the
    // first frame already finds the tutorial done.
    host::Prefs::SetInt("Tutorial", 1);
    m = BuildMergeBoard(w);
    w.Step();
  }
  Pux* Spawn(int stage, host::Vector3 at) {
    host::GameObject* o = m.gm->SpawnNewPux(0, stage);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. A
    // failed spawn is therefore recorded and null is returned, which the caller must not
    // dereference.
    EXPECT_NE(o, nullptr);
    if (!o) return nullptr;
    o->transform()->SetPosition(at);
    return o->GetComponent<Pux>();
  }
  // Reads the stored data of world 0, not the scene. The area is not range-checked.
  int StoredIn(int area) const {
    return static_cast<int>(m.gm->gameData.worldData[0].AreaData[static_cast<size_t>(area)].StoredPux.size());
  }
  // Stages come in storage order with duplicates kept, so two Puxes of stage 0 give {0, 0}.
  std::vector<int> StagesIn(int area) const {
    std::vector<int> s;
    for (const PuxData& p : m.gm->gameData.worldData[0].AreaData[static_cast<size_t>(area)].StoredPux)
      s.push_back(p.evolutionIndex);
    return s;
  }

  // Members are built in this order and destroyed in reverse. The audio system therefore exists
  // before SetUp creates the audio manager, and it goes away before the world does.
  GameEnv env;
  TestWorld w;
  host::AudioSystem audioSystem{host::CreateNullAudioBackend()};
  MergeBoard m;
};

}  // namespace test
