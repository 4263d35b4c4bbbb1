/*
 * Builds the parts behind picking up, carrying and merging Pux. AddPuxDragging and AddEtherealPux
 * extend a Pux object that already exists, while MergingPropPrefab picks a build function by prop
 * id, to be run later on an empty object. BuildMerging creates the managers and some of the
 * screens, taking the camera and magnet from GameScene and writing the splash manager back into
 * its game manager. Its order matters where a later step looks up something made earlier, as with
 * the pop-up and its cookie store.
 */
#include "scene/build_merging.h"

#include <string>

#include "ads/ads_management.h"
#include "core/game_manager.h"
#include "core/generic_object.h"
#include "core/pool_manager.h"
#include "creatures/combination_manager.h"
#include "creatures/drag_pux.h"
#include "creatures/ethereal_pux.h"
#include "creatures/poop_script.h"
#include "economy/master_hand.h"
#include "host/animator.h"
#include "host/particles.h"
#include "host/physics.h"
#include "host/sprite_renderer.h"
#include "host/ui/rect_transform.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "online/internet_checker.h"
#include "scene/build_online.h"
#include "scene/content.h"
#include "scene/game_scene.h"
#include "scene/kit.h"
#include "ui/animation_pux_off_area.h"
#include "ui/play_pooled_particle.h"
#include "ui/pop_up_manager.h"
#include "ui/prop_particle_pool.h"
#include "ui/show_in_area_view.h"

namespace scene {
namespace {

// The off-area notice: the bought Pux's picture on a glow, an arrow on its right pointing to its area.
constexpr host::Color kNoticeGlow{1.0f, 0.95f, 0.6f, 0.9f};
constexpr float kNoticeArrowSize = 90.0f;
// The ethereal bar, over the ethereal Pux in the ethereal view.
constexpr float kEtherealBarHeight = 520.0f;  // over the screen's bottom
constexpr host::Vector2 kEtherealBarSize{640, 90};
constexpr float kEtherealFillInset = 8.0f;  // inside the bar's frame
constexpr int kEtherealTextSize = 48;

// The burst of 14 puffs leaves at time 0 and the longest lives 0.6 seconds, the same as the
// system's duration, so the last puff is gone when the system ends.
void MergeEffect(host::GameObject& go) {
  go.AddComponent<GenericObject>();
  auto* particles = go.AddComponentWith<host::ParticleSystem>([](host::ParticleSystem& p) {
    p.sprite = LoadSprite("sprites/puff.png");
    p.duration = 0.6f;
    p.bursts = {{0.0f, 14}};
    p.startLifetimeMin = 0.35f;
    p.startLifetimeMax = 0.6f;
    p.startSpeedMin = 1.5f;
    p.startSpeedMax = 3.0f;
    p.startSizeMin = 0.35f;
    p.startSizeMax = 0.7f;
    p.coneAngle = 180.0f;
    p.startColor = {1.0f, 0.95f, 0.8f, 1.0f};
  });
  go.AddComponentWith<PlayPooledParticle>([&](PlayPooledParticle& p) {
    p.pSys = particles;
    p.myPool = &PropParticlePool::Shared();
  });
}

// The root gets its RectTransform and size first because the children are laid out against it: the
// glow and the picture stretch over it and the arrow hangs on its edge.
void OffAreaNotice(host::GameObject& go) {
  go.AddComponentWith<host::ui::RectTransform>(
      [](host::ui::RectTransform& r) { r.sizeDelta = kOffAreaNoticeSize; });
  host::GameObject* glow = Stretch(*go.scene(), "NoticeGlow", &go);
  AddImage(glow, "sprites/sparkle.png", kNoticeGlow);
  // Starts without a sprite; the notice component keeps this image as puxImage, where the bought
  // Pux's picture belongs.
  auto* picture = AddImage(Stretch(*go.scene(), "NoticePicture", &go), nullptr);
  // Anchored to the middle of the right edge with its pivot on its own left side, so the arrow
  // begins where the notice ends and lies wholly outside it.
  host::GameObject* arrow =
      Rect(*go.scene(), "NoticeArrow", &go,
           {{1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {kNoticeArrowSize, kNoticeArrowSize}});
  AddImage(arrow, "sprites/icon_arrow_right.png");
  auto* pooled = go.AddComponent<GenericObject>();
  auto* animator = go.AddComponentWith<host::SpriteAnimator>([](host::SpriteAnimator& a) {
    host::AnimationClip clip;
    clip.name = "OffArea";
    clip.length = 1.6f;
    // Grows from nothing to 1.2 times its size at 0.25 seconds, settles to 1 at 0.4, holds for 0.9
    // seconds and shrinks away by 1.6. The last key must match the clip's length.
    clip.keys = {{0.0f, host::Vector3(0.0f)},
                 {0.25f, host::Vector3(1.2f)},
                 {0.4f, host::Vector3(1.0f)},
                 {1.3f, host::Vector3(1.0f)},
                 {1.6f, host::Vector3(0.0f)}};
    a.AddClip(clip);
  });
  go.AddComponentWith<Animation_PuxOffArea>([&](Animation_PuxOffArea& n) {
    n.animator = animator;
    // Must be the same as the clip's name above, since the clip is found by this string.
    n.playAnimation = "OffArea";
    n.puxImage = picture;
    n.genericObject = pooled;
  });
}

void Dropping(host::GameObject& go) {
  auto* pooled = go.AddComponent<GenericObject>();
  auto* image = go.AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/dropping.png");
    s.size = {0.45f, 0.45f};
    s.faceCamera = true;
  });
  auto* animator = go.AddComponentWith<host::SpriteAnimator>([](host::SpriteAnimator& a) {
    host::AnimationClip hop;
    hop.name = "PoopHop";
    hop.length = 1.2f;
    // Pops up squashed, 1.2 wide and 0.8 high at 0.2 seconds, and has its normal shape by 0.35.
    // From 0.9 seconds to the end the size stays the same while the key's last value falls from 1
    // to 0.
    hop.keys = {{0.0f, host::Vector3(0.0f)},
                {0.2f, {1.2f, 0.8f, 1.0f}},
                {0.35f, host::Vector3(1.0f)},
                {0.9f, host::Vector3(1.0f), 0.0f, 1.0f},
                {1.2f, host::Vector3(1.0f), 0.0f, 0.0f}};
    host::AnimationClip wobble;
    wobble.name = "PoopWobble";
    // The same length as the hop, so a dropping's animation takes 1.2 seconds whichever of the two
    // clips is played.
    wobble.length = 1.2f;
    wobble.keys = {{0.0f, host::Vector3(0.0f)},
                   {0.2f, host::Vector3(1.0f), 15.0f},
                   {0.4f, host::Vector3(1.0f), -15.0f},
                   {0.6f, host::Vector3(1.0f), 0.0f, 1.0f},
                   {1.2f, host::Vector3(1.0f), 0.0f, 0.0f}};
    a.AddClip(hop);
    a.AddClip(wobble);
  });
  go.AddComponentWith<PoopScript>([&](PoopScript& p) {
    p.genericObject = pooled;
    p.animationComponent = animator;
    // These strings must match the names of the two clips added to the animator above.
    p.animationClips = {"PoopHop", "PoopWobble"};
    p.poopImage = image;
  });
}

}  // namespace

// The twin's highlight: a warm glow on the ground round its feet, under its picture.
constexpr host::Vector2 kTwinGlowSize{1.9f, 1.9f};
constexpr host::Color kTwinGlowColour{1.0f, 0.86f, 0.35f, 0.85f};

// The object's layer must be set before this call: it is read once for the glow and once for the
// drag mask, and neither follows a later change.
void AddPuxDragging(host::GameObject& go) {
  host::GameObject* glow = go.scene()->CreateObject("TwinGlow", go.transform());
  glow->layer = go.layer;
  // A hair behind the feet, so it sorts behind the picture that stands there.
  glow->transform()->localPosition = {0.0f, 0.01f, 0.12f};
  glow->transform()->localRotation = host::Euler({90.0f, 0.0f, 0.0f});  // lies on the ground
  glow->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/particle_dot.png");
    s.size = kTwinGlowSize;
    s.color = kTwinGlowColour;
    s.sortingOrder = -1;
  });
  // Hidden at the start; DragPux holds it as twinHighlight.
  glow->SetActive(false);
  go.AddComponentWith<DragPux>([&](DragPux& d) {
    // A mask has one bit for each layer: layer 8, for example, gives 1 << 8 = 256, which matches
    // that layer alone.
    d.puxMask = 1 << go.layer;
    d.twinHighlight = glow;
  });
}

void AddEtherealPux(host::GameObject& go, const EtherealStageContent& stage, int ordinaryStages, int k,
                    int etherealView, host::SpriteRenderer* picture) {
  auto* ethereal = go.AddComponentWith<EtherealPux>([&](EtherealPux& e) {
    // Ethereal stages are numbered on from the ordinary ones: with 30 ordinary stages, 0 to 29, k
    // = 0 becomes 30 and k = 2 becomes 32.
    e.evolutionIndex = ordinaryStages + k;
    e.worldIndex = 0;
    e.areaIndex = etherealView;
    e.puxName = stage.name;
    e.puxDescription = stage.description;
    e.newRenderer = picture;
  });
  host::Scene& scene = *go.scene();
  // The bar's canvas is a child of the Pux, so it is destroyed together with it.
  host::GameObject* canvas = Canvas(scene, "EtherealBarCanvas", &go, CanvasLayer::etherealBar);
  host::GameObject* panel =
      Rect(scene, "EtherealBar", canvas, OverBottom(kEtherealBarHeight, kEtherealBarSize));
  AddImage(panel, "sprites/progress_bar_bg.png");
  // The anchors span the whole panel and the negative size pulls each side in by the inset. On the
  // 640 by 90 bar, 2 * 8 comes off both ways, which leaves 624 by 74 for the fill.
  host::GameObject* fill =
      Rect(scene, "EtherealBarFill", panel,
           {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * kEtherealFillInset, -2 * kEtherealFillInset}});
  AddImage(fill, "sprites/progress_bar_fill.png");
  host::ui::Text* text = AddText(Stretch(scene, "EtherealProgressText", panel), "", kEtherealTextSize);
  auto* slider = panel->AddComponentWith<host::ui::Slider>([&](host::ui::Slider& s) {
    // The slider only displays progress, so the player must not be able to drag it.
    s.interactable = false;
    s.fillRect = fill->GetComponent<host::ui::RectTransform>();
  });
  canvas->AddComponentWith<EtherealPuxProgressBar>([&](EtherealPuxProgressBar& b) {
    b.slider = slider;
    b.etherealPux = ethereal;
    b.text = text;
  });
  // Sits on the canvas and not on the panel it targets, so that it keeps running while the panel
  // is switched off.
  canvas->AddComponentWith<ShowInAreaView>([&](ShowInAreaView& v) {
    v.area = etherealView;
    v.target = panel;
  });
}

// Takes the content as EconomyPropPrefab does, though these props are built from fixed values
// alone. Other ids give a Prefab with no name and no build function, so a caller must check before
// running build.
Prefab MergingPropPrefab(const Content&, int propId) {
  Prefab prefab;
  switch (propId) {
    case PROP_MERGE_EFFECT:
      prefab.name = "MergeEffect";
      prefab.build = MergeEffect;
      break;
    case PROP_OFF_AREA_NOTICE:
      prefab.name = "OffAreaNotice";
      prefab.build = OffAreaNotice;
      break;
    case PROP_DROPPING:
      prefab.name = "Dropping";
      prefab.build = Dropping;
      break;
    default:
      break;
  }
  return prefab;
}

void BuildMerging(host::Scene& scene, const Content& content, GameScene& game) {
  // One ground under every area and between them, so a Pux can be carried anywhere.
  host::GameObject* ground = scene.CreateObject("HandGround");
  ground->layer = kHandGroundLayer;
  // The box is centred here, so its top lies at y = -0.5 + 0.5 = 0, level with the ground the Pux
  // stand on. It reaches from x = 45 - 120 = -75 to 165 and from z = -40 to 40; an area placed
  // beyond that would have no ground for the hand.
  ground->transform()->localPosition = {45.0f, -0.5f, 0.0f};
  ground->AddComponent<host::BoxCollider>()->size = {240.0f, 1.0f, 80.0f};

  scene.CreateObject("CombinationManager")->AddComponent<CombinationManager>();
  scene.CreateObject("MasterHand")->AddComponentWith<MasterHand>([&](MasterHand& h) {
    // The camera, magnet and particle are taken from game at this moment, so they must be set
    // before BuildMerging runs.
    h.mainCamera = game.mainCamera;
    h.interactableMask = 1 << content.interactablesLayer;
    // The ground has a layer and a mask of its own, which lets the hand look for the ground
    // without meeting crates, and for crates without meeting the ground.
    h.groundMask = 1 << kHandGroundLayer;
    h.puxMagnet = game.puxMagnet;
    h.magnetParticle = game.magnetParticle;
  });
  scene.CreateObject("InternetChecker")->AddComponent<InternetChecker>();
  BuildOnline(scene, game);
  scene.CreateObject("AdsManagement")->AddComponent<AdsManagement>();
  BuildOffAreaNotice(scene);
  // Must come before the instance is looked up below; if there is no pop-up manager by then, the
  // cookie store is left unconnected.
  BuildPopUp(scene);
  // The not-enough-cookies box opens the cookie shop.
  if (PopUpManager::Instance) PopUpManager::Instance->cookieStore = game.cookieStore;
  BuildSettings(scene, game);
  EvolutionSplashManager* splash = BuildSplash(scene, game.mainCamera);
  // The splash is built either way; without a game manager only this link is left out.
  if (game.gameManager) game.gameManager->evolutionSplashManager = splash;
}

}  // namespace scene
