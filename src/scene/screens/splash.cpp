// The discovery splash: a shade, god rays, the card that turns to show the new stage, and its name and
// description; the card starts at the merge.
#include "host/camera.h"
#include "host/sprite_renderer.h"
#include "host/ui/text.h"
#include "creatures/evolution_splash_manager.h"
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/tween_rotate_in_center.h"

namespace scene {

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

  host::GameObject* canvas = Canvas(scene, "SplashCanvas", parentSplash, CanvasLayer::splash);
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

}  // namespace scene
