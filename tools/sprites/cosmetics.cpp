// [COSMETICS] the hats and hand items a stage can wear (customization window, every Pux of the stage),
// and the daily wheel's pointer.
//
// 128 x 128 each. A head item rests on the top of the head: its bottom edge is centred at (64, 118).
// A hand item is held at its grip, (40, 104), and rises up and to the right. The game places every
// item on each stage by those two points (src/scene), so any stage can wear any item.
#include <string>
#include <vector>

#include "sprites.h"

namespace sprites {
namespace {

constexpr float kInkW = 3.0f;

void PartyHat(const Canvas& cv) {
  Col paper = Hsv(320, 0.65f, 0.95f);
  Shape cone = Poly({{30, 116}, {64, 14}, {98, 116}});
  Part(cv, cone, paper, 14, kInkW);
  for (int i = 0; i < 3; ++i) {
    float y = 44.0f + i * 26;
    Shape stripe = Inter(cone, RBox({64, y}, {60, 5}, 0, -8));
    Mark(cv, stripe, cone, Hsv(50, 0.8f, 1.0f), 10);
  }
  Part(cv, RBox({64, 114}, {38, 6}, 5), Hsv(190, 0.7f, 0.9f), 5, kInkW);
  Part(cv, Circle({64, 15}, 10), kWhite, 8, kInkW);
  Gloss(cv, cone, {52, 60}, {6, 22}, -20, 0.4f);
}

void TopHat(const Canvas& cv) {
  Col felt = Hsv(260, 0.35f, 0.25f);
  Shape crown = RBox({64, 66}, {28, 42}, 6);
  Part(cv, RBox({64, 110}, {50, 8}, 7), felt, 6, kInkW);
  Part(cv, crown, felt, 12, kInkW);
  Mark(cv, Inter(crown, RBox({64, 96}, {30, 7}, 0)), crown, Hsv(355, 0.8f, 0.85f), 6);
  Gloss(cv, crown, {50, 48}, {6, 24}, -5, 0.35f);
}

void RoyalCrown(const Canvas& cv) {
  Crown(cv, {64, 90}, 46, 52, 3, Hsv(44, 0.85f, 1.0f), Hsv(350, 0.8f, 0.9f));
  Sparkle(cv, {92, 50}, 9);
}

void Cap(const Canvas& cv) {
  Col cloth = Hsv(210, 0.75f, 0.85f);
  Shape visor = Ellipse({92, 110}, {34, 8}, -4);
  Part(cv, visor, Scale(cloth, 0.8f), 5, kInkW);
  Shape dome = Inter(Ellipse({64, 112}, {44, 46}), RBox({64, 84}, {48, 30}, 0));
  Part(cv, dome, cloth, 16, kInkW);
  Mark(cv, Inter(dome, RBox({64, 84}, {5, 30}, 0)), dome, Lighten(cloth, 0.35f), 8);
  Part(cv, Circle({64, 66}, 6), Lighten(cloth, 0.25f), 4, kInkW);
  Gloss(cv, dome, {48, 82}, {14, 7}, -20, 0.4f);
}

void Flower(const Canvas& cv) {
  Part(cv, Capsule({64, 118}, {64, 88}, 4), Hsv(110, 0.7f, 0.7f), 3, kInkW);
  Part(cv, Ellipse({50, 104}, {12, 6}, -30), Hsv(110, 0.7f, 0.75f), 4, kInkW);
  for (int i = 0; i < 6; ++i) {
    V2 c = V2{64, 62} + Polar(i * 60.0f - 90, 22);
    Part(cv, Ellipse(c, {15, 11}, i * 60.0f - 90), Hsv(350, 0.45f, 1.0f), 8, kInkW);
  }
  Part(cv, Circle({64, 62}, 14), Hsv(45, 0.9f, 1.0f), 9, kInkW);
  Gloss(cv, Circle({64, 62}, 14), {58, 56}, {5, 3}, -20, 0.5f);
}

void Wand(const Canvas& cv) {
  Part(cv, Capsule({40, 104}, {84, 44}, 5), Hsv(280, 0.5f, 0.45f), 4, kInkW);
  Part(cv, Capsule({40, 104}, {48, 93}, 6), Hsv(45, 0.8f, 0.95f), 4, kInkW);
  Shape star = Star({92, 34}, 5, 26, 11, -80);
  Part(cv, star, Hsv(50, 0.85f, 1.0f), 10, kInkW);
  Sparkle(cv, {112, 66}, 7);
  Sparkle(cv, {64, 24}, 5);
}

void WoodenSword(const Canvas& cv) {
  Col wood = Hsv(32, 0.6f, 0.85f);
  Shape blade = Poly({{50, 86}, {100, 20}, {112, 14}, {106, 28}, {58, 94}});
  Part(cv, Grow(blade, 2), wood, 8, kInkW);
  Part(cv, Capsule({38, 80}, {64, 104}, 6), Scale(wood, 0.75f), 5, kInkW);
  Part(cv, Capsule({40, 104}, {50, 94}, 6), Hsv(0, 0.7f, 0.75f), 4, kInkW);
  Part(cv, Circle({36, 108}, 6), Hsv(45, 0.8f, 0.95f), 4, kInkW);
  Gloss(cv, blade, {80, 50}, {22, 3}, -50, 0.35f);
}

void Balloon(const Canvas& cv) {
  Shape string = Arc3({40, 104}, {56, 80}, {76, 58}, 1.6f, 1.6f);
  FillSolid(cv, string, kInk);
  Shape ball = Ellipse({82, 36}, {28, 33}, 15);
  Part(cv, ball, Hsv(0, 0.8f, 0.95f), 18, kInkW);
  Part(cv, Poly({{72, 64}, {80, 58}, {84, 68}}), Hsv(0, 0.8f, 0.8f), 3, 2);
  Gloss(cv, ball, {72, 22}, {8, 12}, -25, 0.6f);
}

void Lollipop(const Canvas& cv) {
  Part(cv, Capsule({40, 104}, {76, 56}, 4), kWhite, 3, kInkW);
  Shape candy = Circle({84, 40}, 26);
  Part(cv, candy, Hsv(330, 0.6f, 1.0f), 10, kInkW);
  // The swirl: a band winding in to the centre.
  std::vector<Shape> turns;
  for (int i = 0; i < 10; ++i) {
    float a0 = i * 60.0f, a1 = a0 + 60.0f;
    float r0 = 22 - i * 2.0f, r1 = 22 - (i + 1) * 2.0f;
    turns.push_back(Capsule(V2{84, 40} + Polar(a0, r0), V2{84, 40} + Polar(a1, r1), 3));
  }
  Mark(cv, Inter(Union(turns), candy), candy, kWhite, 6, 0.9f);
  Gloss(cv, candy, {74, 28}, {8, 5}, -30, 0.5f);
}

// A gold pointer with its tip at the bottom centre, over the top of the wheel.
void WheelPointer(const Canvas& cv) {
  Shape tip = Grow(Poly({{28, 30}, {100, 30}, {64, 112}}), 6);
  Part(cv, tip, Hsv(44, 0.85f, 1.0f), 14, kInkW);
  Part(cv, Circle({64, 34}, 12), Hsv(350, 0.8f, 0.9f), 8, kInkW);
  Gloss(cv, tip, {52, 48}, {14, 6}, -20, 0.45f);
}

}  // namespace

void AddCosmetics(Assets& a) {
  AddFlat(a, "cosmetic_head_party_hat.png", 128, 128, "head cosmetic: party hat (bottom centred at 64, 118)",
          PartyHat);
  AddFlat(a, "cosmetic_head_top_hat.png", 128, 128, "head cosmetic: top hat", TopHat);
  AddFlat(a, "cosmetic_head_crown.png", 128, 128, "head cosmetic: royal crown", RoyalCrown);
  AddFlat(a, "cosmetic_head_cap.png", 128, 128, "head cosmetic: cap", Cap);
  AddFlat(a, "cosmetic_head_flower.png", 128, 128, "head cosmetic: flower", Flower);
  AddFlat(a, "cosmetic_hand_wand.png", 128, 128, "hand cosmetic: magic wand (held at 40, 104)", Wand);
  AddFlat(a, "cosmetic_hand_sword.png", 128, 128, "hand cosmetic: wooden sword", WoodenSword);
  AddFlat(a, "cosmetic_hand_balloon.png", 128, 128, "hand cosmetic: balloon", Balloon);
  AddFlat(a, "cosmetic_hand_lollipop.png", 128, 128, "hand cosmetic: lollipop", Lollipop);
  AddFlat(a, "wheel_pointer.png", 128, 128,
          "daily wheel: the pointer over the winning piece (tip at the bottom)", WheelPointer);
}

}  // namespace sprites
