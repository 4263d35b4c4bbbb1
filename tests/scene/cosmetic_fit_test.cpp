// Where a model wears its cosmetics is read from its picture when the model first wears one, on the
// board and in the customization preview: an item put on in play sits where it sits when it is worn
// from the start, and a stage that wears nothing never has its picture read for it.
#include "scene/cosmetic_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "../core/game_env.h"
#include "host/render.h"
#include "host/sprite_renderer.h"
#include "host/ui/button.h"
#include "host/ui/rect_transform.h"
#include "progression/cosmetic_holder.h"
#include "scene/content.h"
#include "scene/game_scene.h"
#include "scene/screens.h"

namespace {

constexpr int kWorn = 3;  // the stage that puts on a hat
constexpr int kBare = 1;  // a stage on the board that wears nothing

// Two Puxes of the worn stage and one of the bare stage in the first area.
const char* kBoard = R"({"worldData":[{"AreaData":[{"StoredPux":[{"evolutionIndex":3},{"evolutionIndex":1},)"
                     R"({"evolutionIndex":3}]},{"StoredPux":[]},{"StoredPux":[]}]}]})";

// Where an item sits: on the board its picture's pivot and size, in the preview its box.
struct Spot {
  host::Vector2 where, size;
  bool operator<(const Spot& o) const {
    return std::tie(where.x, where.y, size.x, size.y) < std::tie(o.where.x, o.where.y, o.size.x, o.size.y);
  }
  bool operator==(const Spot& o) const { return where == o.where && size == o.size; }
};

// The spot of the first head item on every model of a stage that shows it.
std::vector<Spot> HeadSpots(int stage) {
  std::vector<Spot> spots;
  for (const CosmeticHolder* h : CosmeticHolder::holders) {
    if (h->cosmeticPlace != CosmeticPlace::Head || h->Stage() != stage || h->puxCosmetics.empty()) continue;
    const host::GameObject* item = h->puxCosmetics[0];
    if (!item->activeInHierarchy()) continue;
    if (const auto* s = item->GetComponent<host::SpriteRenderer>())
      spots.push_back({s->sprite.pivot, s->size});
    else if (const auto* r = item->GetComponent<host::ui::RectTransform>())
      spots.push_back({r->anchoredPosition, r->sizeDelta});
  }
  std::sort(spots.begin(), spots.end());
  return spots;
}

// The customization window open on a stage, as the player opens it.
void OpenCustomizationOn(host::Scene& scene, int stage) {
  scene.Find(scene::kCustomizationButton)->GetComponent<host::ui::Button>()->Press();
  for (int s = 0; s < stage; ++s) scene.Find("CustomizationNext")->GetComponent<host::ui::Button>()->Press();
}

bool AnyHeadWaitsToBePlaced(int stage) {
  return std::any_of(CosmeticHolder::holders.begin(), CosmeticHolder::holders.end(),
                     [stage](const CosmeticHolder* h) {
                       return h->Stage() == stage && h->cosmeticPlace == CosmeticPlace::Head && h->placeItems;
                     });
}

TEST(CosmeticFitting, AHatPutOnInPlaySitsWhereItSitsWhenWornFromTheStart) {
  test::GameEnv env;
  auto renderer = host::CreateNullRenderer();
  scene::Content content;
  std::string error;
  ASSERT_TRUE(scene::LoadContent(scene::ContentDir(), content, error)) << error;
  host::Prefs::SetInt("Tutorial", 1);
  host::Prefs::SetInt("lastEvolutionDiscovered", 5);
  env.WriteSave(kBoard);

  std::vector<Spot> putOn;
  {
    test::GameWorld w;
    scene::BuildGameScene(w.scene(), content);
    w.Step();
    // Nothing worn yet: every model still waits, and a picture only the preview and the pools hold
    // has not been decoded.
    EXPECT_TRUE(AnyHeadWaitsToBePlaced(kWorn));
    const host::Texture* unseen = renderer->FindTexture(content.stages.back().sprite);
    ASSERT_NE(unseen, nullptr);
    EXPECT_TRUE(unseen->pending());
    CosmeticHolder::UnlockCosmetic(kWorn, CosmeticPlace::Head, 0);
    CosmeticHolder::UpdateAllPuxCosmetics(kWorn, CosmeticPlace::Head, 0);
    EXPECT_FALSE(AnyHeadWaitsToBePlaced(kWorn));
    EXPECT_TRUE(AnyHeadWaitsToBePlaced(kBare));
    OpenCustomizationOn(w.scene(), kWorn);
    w.Step();  // the worn hat is committed with the frame
    putOn = HeadSpots(kWorn);
  }

  test::GameWorld w;
  scene::BuildGameScene(w.scene(), content);
  w.Step();
  OpenCustomizationOn(w.scene(), kWorn);
  w.Step();
  const std::vector<Spot> fromStart = HeadSpots(kWorn);
  ASSERT_EQ(fromStart.size(), 3u) << "the two on the board and the preview";
  EXPECT_EQ(fromStart, putOn);
  EXPECT_TRUE(AnyHeadWaitsToBePlaced(kBare));
  for (const Spot& s : fromStart) {
    EXPECT_GT(s.size.x, 0.0f);
    EXPECT_EQ(s.size.x, s.size.y);
  }
}

}  // namespace
