// The discovery splash: a shade, god rays, the card that turns to show the new stage, and its name and
// description; the card starts at the merge.
#include "creatures/evolution_splash_manager.h"
#include "host/camera.h"
#include "host/sprite_renderer.h"
#include "host/ui/text.h"
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/tween_rotate_in_center.h"

namespace scene {
namespace {

// In world units in front of the camera: the shade farthest, then the rays, then the card.
constexpr float kFadeDistance = 7.0f, kRaysDistance = 6.6f, kCardDistance = 6.0f;
constexpr float kCardRise = 0.5f;                 // above the view's centre
constexpr float kProvisionalDrop = -5.0f;         // where the card waits, below the view
constexpr host::Vector2 kFadeSize{14.0f, 20.0f};  // wider and taller than any view
constexpr host::Vector2 kRaysSize{6.0f, 6.0f};
constexpr host::Vector2 kCardSize{2.6f, 3.4f};
constexpr host::Vector2 kPictureSize{2.0f, 2.0f};
constexpr float kPictureRise = 0.15f;  // on the card, above its middle
constexpr host::Color kFadeColour{0.05f, 0.03f, 0.12f, 0.85f};
constexpr host::Color kRaysColour{1.0f, 0.92f, 0.6f, 0.9f};
constexpr float kRaysDegreesPerSecond = 9.0f;
// The name over the card and the description under it, in canvas units over the screen's bottom.
constexpr float kNameHeight = 748.0f, kDescriptionHeight = 380.0f;
constexpr host::Vector2 kNameSize{520, 100}, kDescriptionSize{900, 200};
constexpr int kNameTextSize = 52, kDescriptionTextSize = 44;
// Seconds the card shows its back, then its face with the name and description.
constexpr float kCardSeconds = 1.6f, kTextSeconds = 2.6f;

}  // namespace

EvolutionSplashManager* BuildSplash(host::Scene& scene, host::Camera* camera) {
  host::Transform* eye = camera ? camera->transform() : nullptr;
  host::GameObject* root = scene.CreateObject("EvolutionSplash", eye);
  host::GameObject* parentSplash = scene.CreateObject("ParentSplash", root->transform());
  auto place = [&](const char* name, host::GameObject* parent, host::Vector3 at) {
    host::GameObject* go = scene.CreateObject(name, parent->transform());
    go->transform()->localPosition = at;
    return go;
  };
  host::GameObject* fade = place("SplashFade", parentSplash, {0, 0, kFadeDistance});
  auto* fadeImg = fade->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = WhiteSprite();
    s.size = kFadeSize;
    s.color = kFadeColour;
  });
  host::GameObject* rays = place("GodRays", parentSplash, {0, kCardRise, kRaysDistance});
  rays->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/god_rays.png");
    s.size = kRaysSize;
    s.color = kRaysColour;
    s.blend = host::BlendMode::Additive;
  });
  auto* spin = rays->AddComponentWith<TweenRotateInCenter>([](TweenRotateInCenter& t) {
    t.playMode = PlayOn::PlayOnActivation;
    t.rotationVelocity = kRaysDegreesPerSecond;
  });
  host::GameObject* card = place("SplashCard", parentSplash, {0, kCardRise, kCardDistance});
  card->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/card_frame.png");
    s.size = kCardSize;
  });
  host::GameObject* picture =
      place("SplashPicture", card, {0, kPictureRise, -0.01f});  // just in front of the frame
  auto* puxSprite =
      picture->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) { s.size = kPictureSize; });
  host::GameObject* cover =
      place("SplashCardHide", card, {0, 0, -0.02f});  // in front of the picture until it turns
  cover->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/card_back.png");
    s.size = kCardSize;
  });
  host::GameObject* finalSpot = place("SplashFinalCard", root, {0, kCardRise, kCardDistance});
  host::GameObject* provisional = place("SplashProvisionalCard", root, {0, kProvisionalDrop, kCardDistance});

  host::GameObject* canvas = Canvas(scene, "SplashCanvas", parentSplash, CanvasLayer::splash);
  host::ui::Text* name =
      AddText(Rect(scene, "SplashName", canvas, OverBottom(kNameHeight, kNameSize)), "", kNameTextSize);
  host::ui::Text* description =
      AddText(Rect(scene, "SplashDescription", canvas, OverBottom(kDescriptionHeight, kDescriptionSize)), "",
              kDescriptionTextSize);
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
    s.waitToNextAction = {kCardSeconds, kTextSeconds};
  });
}

}  // namespace scene
