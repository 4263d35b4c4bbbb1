// The discovery splash: a shade, god rays, the card that turns to show the new stage, and its name and
// description; the card starts at the merge. The whole splash is scaled to the view, so the card
// fits the screen below the currency counters at every size.
#include "creatures/evolution_splash_manager.h"
#include "host/camera.h"
#include "host/sprite_renderer.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "scene/kit.h"
#include "scene/screens.h"
#include "ui/fit_in_view.h"
#include "ui/follow_world_rect.h"
#include "ui/tween_rotate_in_center.h"

namespace scene {
namespace {

// In world units in front of the camera, before the splash is scaled to the view: the shade
// farthest, then the rays, then the card.
constexpr float kFadeDistance = 7.0f, kRaysDistance = 6.6f, kCardDistance = 6.0f;
constexpr float kCardRise = 0.5f;          // above the view's centre
constexpr float kProvisionalDrop = -5.0f;  // where the card waits, below the view
// Five cards wide and six tall: the card is fitted to the view, so this covers any view round it.
constexpr host::Vector2 kFadeSize{14.0f, 20.0f};
// Drawn in this order over the whole world, whatever comes nearer the camera (a Pux of the ethereal
// view, the board while the camera travels), and the card over the shade as it rises from the merge.
constexpr int kFadeLayer = 1, kRaysLayer = 2, kCardLayer = 3;
// Where the card must stay on screen, in canvas units from the safe area's edges: clear of the
// sides, and its top below the currency counters (hidden while it shows, back right after).
constexpr float kCardSideMargin = 60.0f, kCardTopMargin = kCurrencyBarBottom + 40.0f,
                kCardBottomMargin = 60.0f;
constexpr host::Vector2 kRaysSize{6.0f, 6.0f};
constexpr host::Vector2 kCardSize{2.6f, 3.4f};
// On the card (card_frame.png, 384 × 512, in card units round its middle): the picture in the
// upper spotlight, the description in the window's lower part, the name on the plate.
constexpr host::Vector2 kPictureSize{1.55f, 1.55f};
constexpr float kPictureRise = 0.6f;
constexpr host::Vector2 kDescriptionCentre{0.0f, -0.49f}, kDescriptionBox{1.9f, 0.62f};
constexpr host::Vector2 kNameCentre{0.0f, -1.09f}, kNameBox{1.62f, 0.34f};
constexpr host::Color kFadeColour{0.05f, 0.03f, 0.12f, 0.85f};
constexpr host::Color kRaysColour{1.0f, 0.92f, 0.6f, 0.9f};
constexpr float kRaysDegreesPerSecond = 9.0f;
// Largest and smallest text sizes, in canvas units: each shrinks to fit its place on the card.
constexpr int kNameTextSize = 60, kNameSmallest = 24, kDescriptionTextSize = 44, kDescriptionSmallest = 20;
constexpr host::Color kDescriptionInk{1.0f, 1.0f, 1.0f, 1.0f}, kTextOutline{0.16f, 0.06f, 0.3f, 0.9f};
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
    s.sortingLayer = kFadeLayer;
  });
  host::GameObject* rays = place("GodRays", parentSplash, {0, kCardRise, kRaysDistance});
  rays->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/god_rays.png");
    s.size = kRaysSize;
    s.color = kRaysColour;
    s.blend = host::BlendMode::Additive;
    s.sortingLayer = kRaysLayer;
  });
  auto* spin = rays->AddComponentWith<TweenRotateInCenter>([](TweenRotateInCenter& t) {
    t.playMode = PlayOn::PlayOnActivation;
    t.rotationVelocity = kRaysDegreesPerSecond;
  });
  host::GameObject* card = place("SplashCard", parentSplash, {0, kCardRise, kCardDistance});
  card->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/card_frame.png");
    s.size = kCardSize;
    s.sortingLayer = kCardLayer;
  });
  host::GameObject* picture =
      place("SplashPicture", card, {0, kPictureRise, -0.01f});  // just in front of the frame
  auto* puxSprite = picture->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.size = kPictureSize;
    s.sortingLayer = kCardLayer;
  });
  host::GameObject* cover =
      place("SplashCardHide", card, {0, 0, -0.02f});  // in front of the picture until it turns
  cover->AddComponentWith<host::SpriteRenderer>([](host::SpriteRenderer& s) {
    s.sprite = LoadSprite("sprites/card_back.png");
    s.size = kCardSize;
    s.sortingLayer = kCardLayer;
  });
  // Scaled with the rest, so the card glides to where it fits.
  host::GameObject* finalSpot = place("SplashFinalCard", parentSplash, {0, kCardRise, kCardDistance});
  host::GameObject* provisional =
      place("SplashProvisionalCard", parentSplash, {0, kProvisionalDrop, kCardDistance});

  // The texts lie on the card's face wherever the card is drawn, and show with the face.
  host::GameObject* canvas = Canvas(scene, "SplashCanvas", parentSplash, CanvasLayer::splash);
  host::GameObject* cardSpace = Rect(scene, "SplashCardSpace", SafeArea(scene, canvas),
                                     {{0.0f, 0.0f},
                                      {1.0f, 1.0f},
                                      {0.5f, 0.5f},
                                      {0.0f, (kCardBottomMargin - kCardTopMargin) * 0.5f},
                                      {-2.0f * kCardSideMargin, -kCardTopMargin - kCardBottomMargin}});
  parentSplash->AddComponentWith<FitInView>([&](FitInView& f) {
    f.camera = camera;
    f.centre = {0.0f, kCardRise};
    f.size = kCardSize;
    f.depth = kCardDistance;
    f.space = cardSpace->GetComponent<host::ui::RectTransform>();
  });
  host::GameObject* texts = Stretch(scene, "SplashTexts", canvas);
  auto onCard = [&](const char* objectName, host::Vector2 centre, host::Vector2 box, int size, int smallest) {
    host::GameObject* go = Rect(scene, objectName, texts, kFill);
    go->AddComponentWith<FollowWorldRect>([&](FollowWorldRect& f) {
      f.target = card->transform();
      f.centre = centre;
      f.size = box;
    });
    host::ui::Text* t = AddText(go, "", size);
    t->resizeTextMinSize = smallest;
    t->outlineColor = kTextOutline;
    t->outlineWidth = 3.0f;
    return t;
  };
  host::ui::Text* name = onCard("SplashName", kNameCentre, kNameBox, kNameTextSize, kNameSmallest);
  host::ui::Text* description = onCard("SplashDescription", kDescriptionCentre, kDescriptionBox,
                                       kDescriptionTextSize, kDescriptionSmallest);
  description->horizontalOverflow = host::ui::HorizontalWrapMode::Wrap;
  description->color = kDescriptionInk;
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
    s.cardTexts = texts;
    s.finalCardPosition = finalSpot->transform();
    s.provisionalPosition = provisional->transform();
    s.waitToNextAction = {kCardSeconds, kTextSeconds};
  });
}

}  // namespace scene
