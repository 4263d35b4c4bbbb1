#include "scene/build_merging.h"

#include <string>

#include "ads/ads_management.h"
#include "core/data_displayer.h"
#include "core/game_manager.h"
#include "core/generic_object.h"
#include "core/pool_manager.h"
#include "core/world_camera_position.h"
#include "ui/animation_pux_off_area.h"
#include "creatures/combination_manager.h"
#include "creatures/drag_pux.h"
#include "creatures/ethereal_pux.h"
#include "creatures/evolution_splash_manager.h"
#include "creatures/poop_script.h"
#include "economy/master_hand.h"
#include "host/animator.h"
#include "host/camera.h"
#include "host/particles.h"
#include "host/physics.h"
#include "host/render.h"
#include "host/sprite_renderer.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "host/ui/toggle.h"
#include "online/internet_checker.h"
#include "scene/build_online.h"
#include "scene/content.h"
#include "scene/game_scene.h"
#include "scene/interface_parts.h"
#include "ui/audio_manager_ui.h"
#include "ui/complex_ui_anims_manager.h"
#include "core/particle_pool.h"
#include "ui/play_pooled_particle.h"
#include "ui/pop_up_manager.h"
#include "ui/tween_rotate_in_center.h"
#include "ui/ui_touch_element.h"
#include "ui/window_ui_pop_up.h"

namespace scene {
namespace {

host::Sprite LoadSprite(const char* path) {
  host::Renderer* r = host::Renderer::Current();
  return r ? r->LoadSprite(path) : host::Sprite{};
}

// A plain white picture that the sprite colour tints.
host::Sprite WhiteSprite() {
  host::Renderer* r = host::Renderer::Current();
  if (!r) return {};
  const host::Texture* t = r->FindTexture("white_pixel");
  if (!t) t = r->CreateTexture("white_pixel", 1, 1, {255, 255, 255, 255});
  host::Sprite sprite;
  sprite.texture = t;
  sprite.pixelsPerUnit = 1.0f;
  return sprite;
}

// Shows its target only while the camera watches one area (the ethereal bar belongs to the view).
class ShowInAreaView : public host::Component {
 public:
  int area = 3;
  host::GameObject* target = nullptr;

 protected:
  void OnEnable() override {
    Apply(WorldCameraPosition::instance ? WorldCameraPosition::instance->areaBeingWatched : 0);
    _token = WorldCameraPosition::OnWorldStartedMoving.Add([this](int, int a) { Apply(a); });
  }
  void OnDisable() override { WorldCameraPosition::OnWorldStartedMoving.Remove(_token); }

 private:
  void Apply(int watched) {
    if (target) target->SetActive(watched == area);
  }
  host::EventToken _token = 0;
};

// Pooled particle effects among the props go back to the prop pool of their object.
class PropParticlePool : public IParticlePool {
 public:
  void Release(host::GameObject* object) override {
    if (auto* pooled = object->GetComponent<GenericObject>())
      pooled->Release();
    else
      object->SetActive(false);
  }
};
PropParticlePool propParticlePool;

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
    p.myPool = &propParticlePool;
  });
}

void OffAreaNotice(host::GameObject& go) {
  go.AddComponentWith<host::ui::RectTransform>([](host::ui::RectTransform& r) {
    r.sizeDelta = {220.0f, 220.0f};
  });
  host::GameObject* glow = Stretch(*go.scene(), "NoticeGlow", &go);
  AddImage(glow, "sprites/sparkle.png", {1.0f, 0.95f, 0.6f, 0.9f});
  auto* picture = AddImage(Stretch(*go.scene(), "NoticePicture", &go), nullptr);
  host::GameObject* arrow =
      Rect(*go.scene(), "NoticeArrow", &go, {{1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {90, 90}});
  AddImage(arrow, "sprites/icon_arrow_right.png");
  auto* pooled = go.AddComponent<GenericObject>();
  auto* animator = go.AddComponentWith<host::SpriteAnimator>([](host::SpriteAnimator& a) {
    host::AnimationClip clip;
    clip.name = "OffArea";
    clip.length = 1.6f;
    clip.keys = {{0.0f, host::Vector3(0.0f)},
                 {0.25f, host::Vector3(1.2f)},
                 {0.4f, host::Vector3(1.0f)},
                 {1.3f, host::Vector3(1.0f)},
                 {1.6f, host::Vector3(0.0f)}};
    a.AddClip(clip);
  });
  go.AddComponentWith<Animation_PuxOffArea>([&](Animation_PuxOffArea& n) {
    n.animator = animator;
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
    hop.keys = {{0.0f, host::Vector3(0.0f)},
                {0.2f, {1.2f, 0.8f, 1.0f}},
                {0.35f, host::Vector3(1.0f)},
                {0.9f, host::Vector3(1.0f), 0.0f, 1.0f},
                {1.2f, host::Vector3(1.0f), 0.0f, 0.0f}};
    host::AnimationClip wobble;
    wobble.name = "PoopWobble";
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
    p.animationClips = {"PoopHop", "PoopWobble"};
    p.poopImage = image;
  });
}

host::ui::Button* AddButton(host::Scene& scene, const std::string& name, host::GameObject* parent,
                            const Box& box, const char* picture, const std::string& caption,
                            host::ui::Text** captionText = nullptr) {
  host::GameObject* go = Rect(scene, name, parent, box);
  AddImage(go, picture)->raycastTarget = true;
  go->AddComponent<UITouchElement>();
  auto* b = go->AddComponent<host::ui::Button>();
  if (!caption.empty() || captionText) {
    host::ui::Text* t = AddText(Stretch(scene, name + "Label", go), caption, 50);
    if (captionText) *captionText = t;
  }
  return b;
}

// Full-screen shade that takes every touch while a window is open.
host::GameObject* Blocker(host::Scene& scene, const std::string& name, host::GameObject* parent) {
  host::GameObject* shade = Stretch(scene, name, parent);
  AddImage(shade, nullptr, {0.0f, 0.0f, 0.0f, 0.55f})->raycastTarget = true;
  shade->AddComponent<UITouchElement>();
  return shade;
}

// A window over the game: its own canvas, a shade that takes every touch, and a panel that grows in
// with its title.
struct Window {
  host::GameObject* canvas;
  host::GameObject* root;
  host::GameObject* panel;
  host::ui::Text* title;
};

Window ModalWindow(host::Scene& scene, const std::string& rootName, const std::string& prefix, int order,
                   host::Vector2 size, const std::string& titleText) {
  Window w;
  w.canvas = Canvas(scene, prefix + "Canvas", nullptr, order);
  w.root = Stretch(scene, rootName, w.canvas);
  Blocker(scene, prefix + "Shade", w.root);
  w.panel = Rect(scene, prefix + "Panel", w.root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
  AddImage(w.panel, "sprites/panel.png", {0.32f, 0.26f, 0.5f, 1.0f});
  w.panel->AddComponent<WindowUIPopUp>();
  w.title = AddText(Rect(scene, prefix + "Title", w.panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-60, 110}}),
                    titleText, 64);
  return w;
}

void BuildPopUp(host::Scene& scene) {
  Window w = ModalWindow(scene, kPopUpName, "PopUp", 50, {900, 760}, "");
  host::GameObject* box = w.root;
  host::GameObject* panel = w.panel;
  host::ui::Text* title = w.title;
  title->fontSize = 50;  // the longest title, "DIAMANTES INSUFICIENTES!", fits the panel
  host::ui::Text* message = AddText(
      Rect(scene, "PopUpMessage", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 30}, {-100, -330}}), "", 44);
  message->horizontalOverflow = host::ui::HorizontalWrapMode::Wrap;
  host::ui::Text* normalCaption = nullptr;
  host::ui::Text* adCaption = nullptr;
  const Box main{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {560, 140}};
  host::ui::Button* normal =
      AddButton(scene, "PopUpButton", panel, main, "sprites/button_green.png", "", &normalCaption);
  host::ui::Button* ad =
      AddButton(scene, "PopUpAdButton", panel, main, "sprites/button_orange.png", "", &adCaption);
  AddImage(
      Rect(scene, "PopUpAdIcon", ad->gameObject(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {110, 110}}),
      "sprites/icon_video_ad.png");
  // The caption of the ad look keeps clear of its icon.
  if (auto* r = adCaption->gameObject()->GetComponent<host::ui::RectTransform>()) {
    r->anchoredPosition = {55.0f, 0.0f};
    r->sizeDelta = {-110.0f, 0.0f};
  }
  host::ui::Button* close =
      AddButton(scene, "PopUpCloseButton", panel, {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-30, -30}, {110, 110}},
                "sprites/icon_close.png", "");
  scene.CreateObject("PopUpManager")->AddComponentWith<PopUpManager>([&](PopUpManager& p) {
    p.title = title;
    p.message = message;
    p.buttonText = {normalCaption, adCaption};
    p.button = {normal, ad};
    p.closeButton = close;
    p.popUp = box;
    p.normalButtonAppereance = normal->gameObject();
    p.adButtonAppereance = ad->gameObject();
  });
  box->SetActive(false);
}

void BuildSettings(host::Scene& scene, const GameScene& game) {
  Window w = ModalWindow(scene, kSettingsWindowName, "Settings", 45, {820, 640}, "AJUSTES");
  host::GameObject* canvas = w.canvas;
  host::GameObject* window = w.root;
  host::GameObject* panel = w.panel;
  auto toggle = [&](const std::string& name, const std::string& label, float y) {
    host::GameObject* row =
        Rect(scene, name + "Row", panel, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, y}, {-120, 130}});
    host::ui::Text* text = AddText(
        Rect(scene, name + "Label", row, {{0, 0}, {0.7f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}), label, 42);
    text->alignment = host::ui::TextAnchor::MiddleLeft;
    host::GameObject* boxObject =
        Rect(scene, name, row, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {120, 120}});
    AddImage(boxObject, "sprites/panel_inner.png")->raycastTarget = true;
    boxObject->AddComponent<UITouchElement>();
    host::GameObject* check = Stretch(scene, name + "Check", boxObject);
    auto* mark = AddImage(check, "sprites/icon_check.png");
    return boxObject->AddComponentWith<host::ui::Toggle>([&](host::ui::Toggle& t) { t.graphic = mark; });
  };
  host::ui::Toggle* sfx = toggle("SfxMuteToggle", "SILENCIAR SONIDOS", 60.0f);
  host::ui::Toggle* music = toggle("MusicMuteToggle", "SILENCIAR MÚSICA", -90.0f);
  host::ui::Button* close =
      AddButton(scene, "SettingsCloseButton", panel, {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-30, -30}, {110, 110}},
                "sprites/icon_close.png", "");
  close->onClick.Add([window] { window->SetActive(false); });
  window->AddComponentWith<AudioSettings>([&](AudioSettings& a) {
    a.muteSFX = sfx;
    a.muteMusic = music;
  });
  window->SetActive(false);

  // The button that opens it sits on the currency canvas, so the splash hides it with the rest.
  host::GameObject* gameplay = game.dataDisplayer && !game.dataDisplayer->allCanvas.empty()
                                   ? game.dataDisplayer->allCanvas[0]
                                   : canvas;
  host::ui::Button* open =
      AddButton(scene, "SettingsButton", SafeArea(scene, gameplay), {{1, 1}, {1, 1}, {1, 1}, {-24, -260}, {120, 120}},
                "sprites/icon_settings.png", "");
  open->onClick.Add([window] { window->SetActive(true); });
}

void BuildOffAreaNotice(host::Scene& scene) {
  host::GameObject* canvas = Canvas(scene, "OffAreaCanvas", nullptr, 40);
  // Left of the board, clear of the splash card and the buttons on the right.
  host::GameObject* spot =
      Rect(scene, "OffAreaSpot", canvas, {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {150, 200}, {220, 220}});
  scene.CreateObject("ComplexUIAnimsManager")
      ->AddComponentWith<ComplexUIAnimsManager>([&](ComplexUIAnimsManager& c) {
        c.animOffAreaCanvas = spot;
        c.offAreaParent = canvas->transform();
      });
}

// In front of the camera, so it shows whatever area is watched; the card starts at the merge.
EvolutionSplashManager* BuildSplash(host::Scene& scene, host::Camera* camera) {
  host::Transform* eye = camera ? camera->transform() : nullptr;
  host::GameObject* root = scene.CreateObject("EvolutionSplash", eye);
  host::GameObject* parentSplash = scene.CreateObject("ParentSplash", root->transform());
  auto place = [&](const char* name, host::GameObject* parent, host::Vector3 at) {
    host::GameObject* go = scene.CreateObject(name, parent->transform());
    go->transform()->localPosition = at;
    return go;
  };
  host::GameObject* fade = place("SplashFade", parentSplash, {0, 0, 7.0f});
  auto* fadeImg = fade->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = WhiteSprite();
    s.size = {14.0f, 20.0f};
    s.color = {0.05f, 0.03f, 0.12f, 0.85f};
  });
  host::GameObject* rays = place("GodRays", parentSplash, {0, 0.5f, 6.6f});
  rays->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/god_rays.png");
    s.size = {6.0f, 6.0f};
    s.color = {1.0f, 0.92f, 0.6f, 0.9f};
    s.blend = host::BlendMode::Additive;
  });
  auto* spin = rays->AddComponentWith<TweenRotateInCenter>([](TweenRotateInCenter& t) {
    t.playMode = PlayOn::PlayOnActivation;
    t.rotationVelocity = 9.0f;
  });
  host::GameObject* card = place("SplashCard", parentSplash, {0, 0.5f, 6.0f});
  card->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/card_frame.png");
    s.size = {2.6f, 3.4f};
  });
  host::GameObject* picture = place("SplashPicture", card, {0, 0.15f, -0.01f});
  auto* puxSprite = picture->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.size = {2.0f, 2.0f};
  });
  host::GameObject* cover = place("SplashCardHide", card, {0, 0, -0.02f});
  cover->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/card_back.png");
    s.size = {2.6f, 3.4f};
  });
  host::GameObject* finalSpot = place("SplashFinalCard", root, {0, 0.5f, 6.0f});
  host::GameObject* provisional = place("SplashProvisionalCard", root, {0, -5.0f, 6.0f});

  host::GameObject* canvas = Canvas(scene, "SplashCanvas", parentSplash, 46);
  host::ui::Text* name = AddText(
      Rect(scene, "SplashName", canvas, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 748}, {520, 100}}), "", 52);
  host::ui::Text* description = AddText(
      Rect(scene, "SplashDescription", canvas, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 380}, {900, 200}}), "",
      44);
  description->horizontalOverflow = host::ui::HorizontalWrapMode::Wrap;
  return root->AddComponentWith<EvolutionSplashManager>([&](EvolutionSplashManager& s) {
    s.parentSplash = parentSplash;
    s.cardObject = card;
    s.cardHide = cover;
    s.godRays = rays;
    s.fadeImg = fadeImg;
    s.tweenGodrays = spin;
    s.puxSprite = puxSprite;
    s.puxNameText = name;
    s.puxDescriptionText = description;
    s.finalCardPosition = finalSpot->transform();
    s.provisionalPosition = provisional->transform();
    s.waitToNextAction = {1.6f, 2.6f};
  });
}

}  // namespace

void AddPuxDragging(host::GameObject& go) {
  go.AddComponent<DragPux>()->puxMask = 1 << go.layer;
}

void AddEtherealPux(host::GameObject& go, const EtherealStageContent& stage, int ordinaryStages, int k,
                    host::SpriteRenderer* picture) {
  auto* ethereal = go.AddComponentWith<EtherealPux>([&](EtherealPux& e) {
    e.evolutionIndex = ordinaryStages + k;
    e.worldIndex = 0;
    e.areaIndex = 3;
    e.puxName = stage.name;
    e.puxDescription = stage.description;
    e.newRenderer = picture;
  });
  host::Scene& scene = *go.scene();
  host::GameObject* canvas = Canvas(scene, "EtherealBarCanvas", &go, 12);
  host::GameObject* panel =
      Rect(scene, "EtherealBar", canvas, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 520}, {640, 90}});
  AddImage(panel, "sprites/progress_bar_bg.png");
  host::GameObject* fill =
      Rect(scene, "EtherealBarFill", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, -16}});
  AddImage(fill, "sprites/progress_bar_fill.png");
  host::ui::Text* text = AddText(Stretch(scene, "EtherealProgressText", panel), "", 48);
  auto* slider = panel->AddComponentWith<host::ui::Slider>([&](host::ui::Slider& s) {
    s.interactable = false;
    s.fillRect = fill->GetComponent<host::ui::RectTransform>();
  });
  canvas->AddComponentWith<EtherealPuxProgressBar>([&](EtherealPuxProgressBar& b) {
    b.slider = slider;
    b.etherealPux = ethereal;
    b.text = text;
  });
  canvas->AddComponentWith<ShowInAreaView>([&](ShowInAreaView& v) {
    v.area = 3;
    v.target = panel;
  });
}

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
  ground->transform()->localPosition = {45.0f, -0.5f, 0.0f};
  ground->AddComponent<host::BoxCollider>()->size = {240.0f, 1.0f, 80.0f};

  scene.CreateObject("CombinationManager")->AddComponent<CombinationManager>();
  scene.CreateObject("MasterHand")->AddComponentWith<MasterHand>([&](MasterHand& h) {
    h.mainCamera = game.mainCamera;
    h.interactableMask = 1 << content.interactablesLayer;
    h.groundMask = 1 << kHandGroundLayer;
  });
  scene.CreateObject("InternetChecker")->AddComponent<InternetChecker>();
  BuildOnline(scene);
  scene.CreateObject("AdsManagement")->AddComponent<AdsManagement>();
  BuildOffAreaNotice(scene);
  BuildPopUp(scene);
  BuildSettings(scene, game);
  EvolutionSplashManager* splash = BuildSplash(scene, game.mainCamera);
  if (game.gameManager) game.gameManager->evolutionSplashManager = splash;
}

}  // namespace scene
