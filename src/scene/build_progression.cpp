/*
 * Hangs wearable cosmetics on a Pux model and builds the two progression windows. A model gets one
 * point for the head and one for the hand under its picture, each filled with hidden items that
 * are handed to a CosmeticHolder on the model. Sizes and spots stay open while building: the
 * holder receives a placeItems function that works them out when called, through a fit record
 * shared by the holders that were given the same fits pointer. The windows are made under a canvas
 * that is off until both are ready.
 */
#include "scene/build_progression.h"

#include <string>
#include <vector>

#include "creatures/pux.h"
#include "host/render.h"
#include "host/sprite_renderer.h"
#include "progression/cosmetic_holder.h"
#include "scene/game_scene.h"
#include "scene/kit.h"
#include "scene/progression_content.h"
#include "scene/screens.h"

namespace scene {
namespace {

const char* PlaceName(int place) {
  return place == 0 ? "Head" : "Hand";
}

}  // namespace

// ---------------------------------------------------------------- on the board

void AddCosmeticHolders(host::GameObject& go, const ProgressionContent* progression, Pux* pux,
                        host::SpriteRenderer* picture, const StageFits& fits) {
  if (!progression || !picture || !fits) return;
  host::Renderer* renderer = host::Renderer::Current();
  host::GameObject* pic = picture->gameObject();
  const host::Texture* texture = picture->sprite.texture;
  const host::Vector2 pictureSize = picture->DrawSize();
  const host::Vector2 picturePivot = picture->sprite.pivot;
  for (int place = 0; place < 2; ++place) {
    host::GameObject* point =
        go.scene()->CreateObject(std::string(PlaceName(place)) + "Cosmetics", pic->transform());
    point->layer = pic->layer;
    if (place == 0)
      point->AddComponent<HeadCosmeticsHolder>();
    else
      point->AddComponent<HandCosmeticsHolder>();
    std::vector<host::GameObject*> items;
    std::vector<host::SpriteRenderer*> pictures;
    const auto& list = progression->cosmetics[static_cast<size_t>(place)];
    for (size_t i = 0; i < list.size(); ++i) {
      host::GameObject* item = go.scene()->CreateObject("Item" + std::to_string(i), point->transform());
      item->layer = pic->layer;
      item->SetActive(false);
      pictures.push_back(item->AddComponentWith<host::SpriteRenderer>([&](host::SpriteRenderer& s) {
        // With no current renderer the item is still created, just without its picture, so item
        // numbers keep matching the places in the content list.
        if (renderer) s.sprite = renderer->LoadSprite(list[i].picture);
        s.faceCamera = true;
        s.sortingOrder = picture->sortingOrder + 1;
      }));
      items.push_back(item);
    }
    go.AddComponentWith<CosmeticHolder>([&](CosmeticHolder& h) {
      h.cosmeticPlace = static_cast<CosmeticPlace>(place);
      h.puxScript = pux;
      h.puxCosmetics = std::move(items);
      h.placeItems = [fits, texture, pictureSize, picturePivot, place, pictures = std::move(pictures)] {
        // The record is captured as a shared pointer, not copied, so the first call fills head and
        // hand together and later calls, also from other copies of the stage, skip reading the
        // texture.
        if (!*fits)
          *fits = std::array{FitCosmetic(texture, CosmeticPlace::Head),
                             FitCosmetic(texture, CosmeticPlace::Hand)};
        const CosmeticFit& fit = (**fits)[static_cast<size_t>(place)];
        const float side = fit.size * pictureSize.x;
        // Drawn from the picture's own origin, so they sort with it and breathe with it; the pivot
        // puts the grip on the anchor.
        const host::Vector2 anchor{(fit.anchor.x - picturePivot.x) * pictureSize.x,
                                   (fit.anchor.y - picturePivot.y) * pictureSize.y};
        // With a picture 2 units wide, fit.size 0.25 gives a side of 0.5. A fit.anchor.x of 0.7
        // and a picture pivot of 0.5 give anchor.x 0.4, which is 0.8 of the side. A grip at 0.5
        // then gives pivot.x -0.3, and the grip lies (0.5 + 0.3) * 0.5 = 0.4 from the origin, on
        // the anchor.
        const host::Vector2 pivot = CosmeticGrip(static_cast<CosmeticPlace>(place)) - anchor / side;
        for (host::SpriteRenderer* s : pictures) {
          s->sprite.pivot = pivot;
          s->size = {side, side};
        }
      };
    });
  }
}

void BuildProgression(host::Scene& scene, const Content& content, GameScene& game) {
  if (!content.progression) return;
  host::GameObject* canvas =
      Canvas(scene, "ProgressionWindows", game.gameInterface, CanvasLayer::progression);
  // Built while their canvas is off: a window marked for the dump would otherwise play its opening
  // sound as it is made, and that sound's random pitch would shift every later draw of the game.
  canvas->SetActive(false);
  BuildDailyWheel(scene, content, canvas);
  BuildCustomization(scene, content, canvas);
  canvas->SetActive(true);
}

}  // namespace scene
