/*
 * Runs the small motion components frame by frame at a fixed 1/60 s and checks what they leave
 * behind: rotation, scale, text, releases to a pool and the target frame rate. Most of the checks
 * turn on timing, so the step counts are chosen to land clearly before or after a delay or a tween
 * ends. Several tests switch an object off and on again, because activation is what starts or
 * restarts these effects and deactivation has to stop them.
 */
#include <cmath>
#include <vector>

#include "../host/ui_fixture.h"
#include "host/particles.h"
#include "host/platform.h"
#include "host/tween.h"
#include "host/ui/text.h"
#include "ui/play_pooled_particle.h"
#include "ui/text_shown_hide.h"
#include "ui/tween_loop_size.h"
#include "ui/tween_rotate_in_center.h"
#include "ui/vsync_manager.h"

using host::Vector3;

namespace {

// The turn about Z, in degrees (0..360).
float TurnZ(host::GameObject* o) {
  // Measures the angle from where the local X axis ends up. atan2 gives -180 to 180, so a negative
  // result is raised by a full turn: -90 becomes 270.
  Vector3 x = o->transform()->localRotation * Vector3(1, 0, 0);
  float a = glm::degrees(std::atan2(x.y, x.x));
  return a < 0 ? a + 360.0f : a;
}

class MotionHelpers : public UiTest {
 protected:
  // Tweens are kept globally, not by the world, so any still running are cancelled before the next
  // test.
  ~MotionHelpers() override { host::Tween::CancelAll(); }
  TweenRotateInCenter* Spinner(PlayOn mode, float timer) {
    host::GameObject* o = world.Create("Spinner");
    return o->AddComponentWith<TweenRotateInCenter>([&](TweenRotateInCenter& t) {
      t.playMode = mode;
      t.timerInSeconds = timer;
      // Seconds for one full turn, as the tests show: 90° after one second.
      t.rotationVelocity = 4.0f;
      t.rotationDirection = {0, 0, 1};
    });
  }
  const float dt = 1.0f / 60.0f;
};

// Counts releases and switches the object off, so a released particle can be activated again as if
// taken from the pool.
class RecordingPool : public IParticlePool {
 public:
  void Release(host::GameObject* o) override {
    ++releases;
    o->SetActive(false);
  }
  int releases = 0;
};

}  // namespace

TEST_F(MotionHelpers, SpinTurnsAtConstantSpeedWithoutEnd) {
  TweenRotateInCenter* s = Spinner(PlayOn::PlayOnStart, 0.0f);
  world.Step(60, dt);  // one second: a quarter turn (it turns in its starting frame already)
  EXPECT_TRUE(s->isPlaying);
  EXPECT_NE(s->leanId, -1);
  EXPECT_NEAR(TurnZ(s->gameObject()), 90.0f, 1.0f);
  // 240 frames are 4 seconds, exactly one turn, so the angle must read 90 again.
  world.Step(240, dt);  // a whole turn later it still turns
  EXPECT_NEAR(TurnZ(s->gameObject()), 90.0f, 1.5f);
  EXPECT_TRUE(host::Tween::IsTweening(s->leanId));
}

TEST_F(MotionHelpers, StopRotationAfterADelayedStartStopsTheSpin) {
  TweenRotateInCenter* s = Spinner(PlayOn::PlayOnStart, 0.5f);
  // 20 frames are 0.33 s of the 0.5 s delay. isPlaying is already true while waiting, whereas
  // leanId stays -1 until the tween exists, so the two together tell waiting from spinning.
  world.Step(20, dt);
  EXPECT_TRUE(s->isPlaying);
  EXPECT_EQ(s->leanId, -1);  // still waiting
  EXPECT_NEAR(TurnZ(s->gameObject()), 0.0f, 1e-3f);
  world.Step(60, dt);
  ASSERT_NE(s->leanId, -1);
  s->StopRotation();
  EXPECT_FALSE(s->isPlaying);
  float at = TurnZ(s->gameObject());
  world.Step(30, dt);
  EXPECT_FLOAT_EQ(TurnZ(s->gameObject()), at);
}

TEST_F(MotionHelpers, StopRotationBeforeAnyStartDoesNothingAndDuringTheDelayPreventsTheSpin) {
  TweenRotateInCenter* s = Spinner(PlayOn::PlayOnCall, 0.0f);
  world.Step(10, dt);
  s->StopRotation();
  EXPECT_FALSE(s->isPlaying);
  EXPECT_EQ(s->leanId, -1);
  s->StartMovementWithTimer(0.3f);
  // 5 frames are well inside the 0.3 s delay; the 60 that follow run far past it, so a start that
  // was still pending would show.
  world.Step(5, dt);
  s->StopRotation();
  world.Step(60, dt);
  EXPECT_FALSE(s->isPlaying);
  EXPECT_EQ(s->leanId, -1);
  EXPECT_NEAR(TurnZ(s->gameObject()), 0.0f, 1e-3f);
}

TEST_F(MotionHelpers, SpinOnActivationRestartsWithoutDoublingItsSpeed) {
  TweenRotateInCenter* s = Spinner(PlayOn::PlayOnActivation, 0.0f);
  world.Step(60, dt);
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  float before = TurnZ(s->gameObject());
  world.Step(60, dt);  // one second: a quarter turn more, not a half
  // Adding 360 before the remainder keeps the difference positive across the wrap: from 300 to 30
  // gives 90, not -270. A leftover tween from the first activation would turn it about 180.
  float turned = std::fmod(TurnZ(s->gameObject()) - before + 360.0f, 360.0f);
  EXPECT_NEAR(turned, 90.0f, 1.5f);
}

TEST_F(MotionHelpers, RandomDelayedStartWaitsATenthToHalfASecond) {
  TweenRotateInCenter* s = Spinner(PlayOn::PlayOnCall, 0.0f);
  s->RotateInCenterWithTimer();
  // 5 frames are 0.083 s, below the shortest delay; with the next 30 the total is 0.58 s, beyond
  // the longest.
  world.Step(5, dt);  // < 0.1 s
  EXPECT_EQ(s->leanId, -1);
  world.Step(30, dt);  // > 0.5 s
  EXPECT_NE(s->leanId, -1);
}

TEST_F(MotionHelpers, BreathingLoopsAndRestartsFromTheStartScale) {
  host::GameObject* o = world.Create("Breather");
  auto* loop =
      o->AddComponentWith<Tween_LoopSize>([](Tween_LoopSize& l) { l.transitionType = host::Ease::Linear; });
  world.Step(31, dt);  // half a second: at the small end
  EXPECT_NEAR(o->transform()->localScale.x, 0.8f, 0.01f);
  world.Step(30, dt);  // and back
  EXPECT_NEAR(o->transform()->localScale.x, 1.0f, 0.01f);
  // A quarter of a second into the next shrink the scale is near 0.9, so finding startScale after
  // reactivation proves a reset and not a lucky moment.
  world.Step(15, dt);
  o->SetActive(false);
  EXPECT_FALSE(host::Tween::IsTweening(loop->animationId));
  o->SetActive(true);
  EXPECT_EQ(o->transform()->localScale, loop->startScale);
  // animationId is read again here because the restart may have stored a new tween.
  EXPECT_TRUE(host::Tween::IsTweening(loop->animationId));
}

TEST_F(MotionHelpers, PlusTextGrowsAndClearsAfterHalfASecond) {
  auto* canvas = MakeCanvas();
  auto* rt = MakeRect(canvas->transform(), {0, 0}, {200, 60}, "Plus");
  auto* text = rt->gameObject()->AddComponent<host::ui::Text>();
  text->SetText("previo");
  auto* anim = world.Create("Anim")->AddComponentWith<TextShownHide>([&](TextShownHide& t) {
    t.plusText = text;
    t.plusTextTransform = rt;
    t.velocity = 0.25f;
    t.sizeLittle = {0.5f, 0.5f};
    t.sizeBig = {1.5f, 1.5f};
  });
  // The first frame clears the placeholder text, so nothing shows until an animation is asked for.
  world.Step(1, dt);
  EXPECT_EQ(text->text(), "");
  anim->StartTextAnim(25, {100, 200});
  EXPECT_EQ(text->text(), "25V+");
  // The sizes have two components, which leaves z at 0.
  EXPECT_EQ(rt->transform()->localScale, Vector3(0.5f, 0.5f, 0.0f));
  EXPECT_NEAR(rt->ScreenPivot().x, 100.0f, 1e-3f);
  EXPECT_NEAR(rt->ScreenPivot().y, 200.0f, 1e-3f);
  world.Step(18, dt);  // 0.3 s: grown
  EXPECT_NEAR(rt->transform()->localScale.x, 1.5f, 1e-3f);
  EXPECT_EQ(text->text(), "25V+");
  anim->StartTextAnim(7, {300, 300});  // a new label restarts the half second
  // 36 frames, 0.6 s, have now passed since the first label. Had its clearing timer survived, the
  // new text would be gone already; 14 frames later the second label's own half second is over.
  world.Step(18, dt);
  EXPECT_EQ(text->text(), "7V+");
  world.Step(14, dt);
  EXPECT_EQ(text->text(), "");
}

TEST_F(MotionHelpers, PooledParticleIsReleasedOncePerActivation) {
  RecordingPool pool;
  host::GameObject* o = world.Create("Burst");
  // Inactive while it is assembled, so the first activation comes only once the pool and the
  // particle system are both in place.
  o->SetActive(false);
  auto* ps = o->AddComponentWith<host::ParticleSystem>([](host::ParticleSystem& p) {
    p.duration = 0.2f;
    p.bursts = {{0.0f, 10}};
    p.startLifetimeMin = p.startLifetimeMax = 0.3f;
  });
  auto* player = o->AddComponentWith<PlayPooledParticle>([&](PlayPooledParticle& p) { p.myPool = &pool; });
  o->SetActive(true);
  EXPECT_EQ(player->pSys, ps);
  EXPECT_TRUE(ps->isPlaying());
  // At 0.17 s the burst, whose particles live 0.3 s, is still alive, so a release now would be too
  // early.
  world.Step(10, dt);
  EXPECT_EQ(pool.releases, 0);
  world.Step(60, dt);
  EXPECT_EQ(pool.releases, 1);
  EXPECT_FALSE(o->activeSelf());
  o->SetActive(true);
  o->SetActive(false);  // taken and put back before it finished: stopped, never released by itself
  EXPECT_FALSE(ps->isPlaying());
  o->SetActive(true);
  world.Step(90, dt);
  // Two, not three: the activation that was cut short adds nothing.
  EXPECT_EQ(pool.releases, 2);
}

TEST_F(MotionHelpers, VsyncManagerSetsTheFrameRateAndStaysAlone) {
  // The frame rate is a static setting, so it is put back at the end.
  int saved = host::Platform::targetFrameRate;
  auto* first = world.Create("Vsync")->AddComponent<VsyncManager>();
  EXPECT_EQ(VsyncManager::Instance, first);
  EXPECT_EQ(host::Platform::targetFrameRate, 60);
  host::GameObject* second = world.Create("Vsync2");
  // With vsync off this one would ask for -1 if it took effect, so the rate still being 60 shows
  // the duplicate changed nothing.
  second->AddComponentWith<VsyncManager>([](VsyncManager& v) { v.vsyncOn = false; });
  world.Step();
  EXPECT_EQ(world.scene().Find("Vsync2"), nullptr);
  EXPECT_EQ(VsyncManager::Instance, first);
  EXPECT_EQ(host::Platform::targetFrameRate, 60);
  first->vsyncOn = false;
  // Changing the flag alone is not what is tested: loading a scene applies it, and off means -1.
  first->OnSceneLoaded();
  EXPECT_EQ(host::Platform::targetFrameRate, -1);
  host::Platform::targetFrameRate = saved;
}
