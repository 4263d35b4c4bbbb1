#pragma once
// Where a cosmetic sits on a stage's picture, found from the picture itself: the top of the head
// (the first row as wide as a quarter of the body, so sprouts, ears and horn tips do not count) and
// the outer edge of the body low on its right side for the hand. Any stage can wear any item.
#include "host/math.h"
#include "progression/cosmetic_holder.h"

namespace host {
class Texture;
}

namespace scene {

// The point of a cosmetic picture that rests on the anchor (fractions from its bottom-left), as the
// sprite generator draws them: a hat's bottom centre, a hand item's grip.
host::Vector2 CosmeticGrip(CosmeticPlace place);

struct CosmeticFit {
  host::Vector2 anchor{0.5f, 1.0f};  // on the creature picture, fractions from its bottom-left
  float size = 0.4f;                 // the item's side, as a fraction of the creature picture's width
};

// A picture without opaque pixels (or none at all) gives the defaults.
CosmeticFit FitCosmetic(const host::Texture* creature, CosmeticPlace place);

}  // namespace scene
