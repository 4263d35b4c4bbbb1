// [CREATURES] the 18 ordinary stages and the 3 ethereal stages.
// Each creature is drawn at its full design size on a 256 × 256 design canvas, feet near y = 232;
// the stage's scale then shrinks it around the foot point, so later stages stand taller.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "sprites.h"

namespace sprites {
namespace {

// Paints the creature sprites in code and registers them as deferred draw calls. AddCreatures
// pairs each drawing function with a caption and a scale; when a stored lambda runs,
// CreatureCanvas or EtherealCanvas makes a blank 256 × 256 image, wraps it in a scaled Canvas and
// hands that to the function. The functions share no mutable state, and their only output is the
// canvas image. Paint order is the depth order, so shadows, tails and wings come before the body
// and the face comes last. The ethereal functions paint on a separate layer, then call
// EtherealAura, then Motes.
const V2 kC{128, 150};

// Stage 0: a mint drop with a sprout.
void Pux00(const Canvas& cv) {
  Col body = Hsv(158, 0.62f, 0.86f);
  SoftShadow(cv, {128, 232}, 62, 12);
  // The stem and leaf go down before the body because the stem starts at (128, 88), inside the tip
  // of the drop, which then covers the joint.
  Part(cv, Tube({128, 88}, {126, 76}, {130, 66}, {136, 60}, 3.2f, 2.4f), Hsv(110, 0.7f, 0.7f), 2);
  Part(cv, Ellipse({146, 60}, {14, 7}, -25), Hsv(105, 0.7f, 0.8f), 6);
  // The cone tapers from radius 40 to 6 and is blended into the ellipse, so the drop is one shape
  // with a single outline and one shading gradient instead of two overlapping parts.
  Shape b = Blend(Ellipse({128, 176}, {70, 56}), Cone({128, 168}, {128, 86}, 40, 6), 24);
  Part(cv, b, body, 50);
  Gloss(cv, b, {100, 130}, {16, 24}, 30);
  Eyes(cv, {104, 176}, 9, {EyeKind::Dot});
  Smile(cv, {128, 194}, 8, 4);
  Blush(cv, {88, 194}, {11, 6});
  Blush(cv, {168, 194}, {11, 6});
}

// Stage 1: a yellow puff chick.
void Pux01(const Canvas& cv) {
  Col body = Hsv(48, 0.78f, 0.98f);
  SoftShadow(cv, {128, 232}, 66, 12);
  // Both adds the mirror image about the canvas midline x = 128, so the wing at x = 68 also
  // appears at x = 188. Symmetrical features below are written once, for the left side.
  Part(cv, Both(Ellipse({68, 170}, {14, 24}, 30)), Scale(body, 0.92f), 14);
  Part(cv, Both(Ellipse({112, 226}, {12, 6})), Hsv(30, 0.85f, 0.98f), 5);
  Shape b = Ellipse({128, 162}, {72, 68});
  Part(cv, b, body, 55);
  Gloss(cv, b, {96, 120}, {18, 26}, 35);
  // The top of its eggshell still worn as a cap, a tuft poking out.
  std::vector<V2> cut{{70, 40}, {186, 40}, {186, 104}};
  // Continues the polygon from its right side along a zigzag lower edge, running right to left.
  // Even steps sit at y = 104 and odd ones at 116: the points go (180, 104), (169.6, 116) and so
  // on to (76, 104), which makes five downward teeth. The points must stay in this order or the
  // polygon would cross itself.
  for (int i = 0; i <= 10; ++i) cut.push_back({180.0f - i * 10.4f, i % 2 ? 116.0f : 104.0f});
  cut.push_back({70, 104});
  // Intersecting with the polygon keeps the dome of the ellipse as the top of the cap and takes
  // the cracked edge from the zigzag.
  Shape cap = Inter(Ellipse({128, 108}, {52, 46}), Poly(cut));
  Part(cv, cap, Hsv(40, 0.1f, 1.0f), 20, 3);
  Gloss(cv, cap, {108, 74}, {12, 6}, -20, 0.6f);
  for (int i = 0; i < 3; ++i) {
    // The three plumes point at -120, -90 and -60 degrees; y grows downward, so -90 is straight
    // up. The ellipse is long along its own y axis, hence the extra 90 degrees that turn its long
    // side outward along the ray.
    float a = -120 + 30 * i;
    Part(cv, Ellipse(V2{128, 66} + Polar(a, 12), {5, 13}, a + 90), body, 6);
  }
  Eyes(cv, {104, 156}, 10, {EyeKind::Dot});
  Beak(cv, {128, 168}, 11, 10);
  Blush(cv, {84, 178}, {11, 6});
  Blush(cv, {172, 178}, {11, 6});
}

// Stage 2: a pink bunny with long ears.
void Pux02(const Canvas& cv) {
  Col body = Hsv(332, 0.55f, 0.98f);
  Col inner = Hsv(345, 0.55f, 1.0f);
  SoftShadow(cv, {128, 232}, 66, 12);
  Shape ear = Ellipse({100, 76}, {16, 44}, -12);
  Part(cv, Both(ear), body, 16);
  // The inner ear is marked against the ear pair, so it stays inside the ears. Both must be
  // painted before the body, which then hides the ear roots.
  Mark(cv, Both(Ellipse({101, 82}, {8, 32}, -12)), Both(ear), inner, 12);
  Shape b = Ellipse({128, 166}, {74, 64});
  Part(cv, Both(Ellipse({102, 224}, {16, 9})), body, 8);
  Part(cv, b, body, 55);
  Gloss(cv, b, {94, 128}, {18, 24}, 35);
  Eyes(cv, {102, 160}, 13, {EyeKind::Big, Hsv(280, 0.7f, 0.75f), {0.05f, 0.05f}});
  CatMouth(cv, {128, 182}, 8);
  Nose(cv, {128, 174}, 4, Hsv(345, 0.7f, 0.6f));
  Blush(cv, {80, 182}, {12, 7});
  Blush(cv, {176, 182}, {12, 7});
}

// Stage 3: a sky-blue kitten with a curled tail.
void Pux03(const Canvas& cv) {
  Col body = Hsv(203, 0.62f, 0.95f);
  SoftShadow(cv, {128, 232}, 70, 12);
  Part(cv, Tube({186, 200}, {230, 196}, {226, 130}, {200, 126}, 9, 7), body, 8);
  // Growing the triangle by 6 also rounds its corners, so the ears come out larger and softer than
  // the three points suggest. The inner ear below uses the same trick with a growth of 2.
  Shape ear = Grow(Poly({{70, 126}, {78, 66}, {120, 104}}), 6);
  Part(cv, Both(ear), body, 12);
  Mark(cv, Both(Grow(Poly({{82, 116}, {84, 82}, {108, 106}}), 2)), Both(ear), Hsv(340, 0.45f, 1.0f), 8);
  Shape b = Blend(Ellipse({128, 152}, {70, 56}), Ellipse({128, 196}, {56, 38}), 20);
  Part(cv, Both(Ellipse({104, 226}, {15, 9})), body, 8);
  Part(cv, b, body, 50);
  Mark(cv, Ellipse({128, 206}, {34, 24}), b, Lighten(body, 0.6f), 30);
  // Three forehead stripes that lean together toward the nose: the tops are at x = 114, 128 and
  // 142, the lower ends at 116, 128 and 140.
  for (int i = -1; i <= 1; ++i)
    Mark(cv, Capsule({128.0f + i * 14, 100}, {128.0f + i * 12, 114}, 3.5f), b, Scale(body, 0.72f), 10);
  Gloss(cv, b, {96, 120}, {16, 20}, 35);
  Eyes(cv, {102, 150}, 14, {EyeKind::Cat, Hsv(95, 0.8f, 0.8f)});
  Nose(cv, {128, 166}, 4);
  CatMouth(cv, {128, 172}, 8);
  // Whiskers are mirrored by the sign s instead of Both. They are filled directly, with no host
  // shape to confine them, so they may run past the edge of the cheeks; the tips lie at x = 60 and
  // 196.
  for (int s = -1; s <= 1; s += 2)
    for (int i = 0; i < 2; ++i)
      FillSolid(cv,
                Arc3({128 + s * 38.0f, 168.0f + i * 8}, {128 + s * 54.0f, 166.0f + i * 10},
                     {128 + s * 68.0f, 166.0f + i * 14}, 1.4f, 0.8f),
                kInk);
  Blush(cv, {80, 172}, {10, 6});
  Blush(cv, {176, 172}, {10, 6});
}

// Stage 4: an orange fox with a bushy tail.
void Pux04(const Canvas& cv) {
  Col body = Hsv(22, 0.82f, 0.98f);
  Col cream = Hsv(38, 0.12f, 1.0f);
  SoftShadow(cv, {128, 232}, 72, 12);
  // The slanted ellipse and the circle are blended first so the brush has one outline. The cream
  // tip is then marked against that combined shape and follows its edge, although its own circle
  // is larger than the tip.
  Shape tail = Blend(Ellipse({196, 168}, {30, 52}, 35), Circle({214, 124}, 20), 20);
  Part(cv, tail, body, 24);
  Mark(cv, Circle({222, 112}, 24), tail, cream, 16);
  Shape ear = Grow(Poly({{66, 122}, {66, 48}, {114, 96}}), 5);
  Part(cv, Both(ear), body, 12);
  Mark(cv, Both(Poly({{60, 70}, {66, 42}, {84, 62}})), Both(ear), Hsv(15, 0.7f, 0.35f), 8);
  Mark(cv, Both(Grow(Poly({{78, 110}, {76, 72}, {104, 98}}), 2)), Both(ear), cream, 8);
  Shape b = Blend(Ellipse({128, 150}, {72, 58}), Ellipse({128, 196}, {52, 38}), 22);
  Part(cv, Both(Ellipse({106, 226}, {14, 9})), Hsv(15, 0.6f, 0.35f), 8);
  Part(cv, b, body, 50);
  // Two tilted cheek ellipses and a chest ellipse blend into one cream area, so muzzle and bib
  // join without a seam. Marking it against the body trims whatever reaches past the silhouette.
  Shape muzzle = Blend(Both(Ellipse({108, 178}, {30, 22}, 20)), Ellipse({128, 214}, {34, 30}), 10);
  Mark(cv, muzzle, b, cream, 34);
  Gloss(cv, b, {94, 116}, {16, 20}, 35);
  Eyes(cv, {100, 148}, 13, {EyeKind::Big, Hsv(30, 0.9f, 0.6f)});
  Nose(cv, {128, 170}, 6);
  Smile(cv, {128, 180}, 7, 3);
  Blush(cv, {78, 170}, {10, 6});
  Blush(cv, {178, 170}, {10, 6});
}

// Stage 5: a violet bat pup.
void Pux05(const Canvas& cv) {
  Col body = Hsv(272, 0.6f, 0.82f);
  Col wing = Hsv(285, 0.55f, 0.62f);
  SoftShadow(cv, {128, 232}, 70, 12);
  Shape w = Poly({{90, 140}, {38, 96}, {14, 110}, {8, 150}, {22, 176}, {44, 170}, {60, 190}, {92, 186}});
  // The wing is grown before the two circles are cut out of its lower edge. Growing afterwards
  // would shrink the scallops by 4 and blunt the points between them.
  w = Minus(Grow(w, 4), Union({Circle({18, 192}, 18), Circle({54, 198}, 16)}));
  Part(cv, Both(w), wing, 20);
  // Two wing bones fan out from a shared shoulder at (80, 150), one to (16, 118) and the other to
  // (40, 120).
  for (int i = 0; i < 2; ++i)
    Mark(cv, Both(Capsule({80, 150}, {i == 0 ? 16.0f : 40.0f, i == 0 ? 118.0f : 120.0f}, 1.8f)), Both(w),
         Scale(wing, 0.7f), 5);
  Shape ear = Grow(Poly({{78, 118}, {70, 62}, {112, 100}}), 5);
  Part(cv, Both(ear), body, 10);
  Mark(cv, Both(Poly({{84, 108}, {78, 80}, {102, 100}})), Both(ear), Hsv(330, 0.5f, 0.95f), 8);
  Shape b = Ellipse({128, 164}, {68, 64});
  Part(cv, Both(Ellipse({108, 226}, {12, 8})), wing, 6);
  Part(cv, b, body, 52);
  Mark(cv, Ellipse({128, 208}, {36, 24}), b, Lighten(body, 0.45f), 20);
  Gloss(cv, b, {98, 124}, {16, 22}, 35);
  Eyes(cv, {102, 154}, 14, {EyeKind::Big, Hsv(330, 0.8f, 0.85f)});
  OpenMouth(cv, {128, 180}, 12, 9, 2);
  Blush(cv, {82, 178}, {10, 6});
  Blush(cv, {174, 178}, {10, 6});
}

// Stage 6: a green frog with eyes on top.
void Pux06(const Canvas& cv) {
  Col body = Hsv(105, 0.68f, 0.82f);
  SoftShadow(cv, {128, 232}, 80, 13);
  Part(cv, Both(Ellipse({70, 214}, {24, 14}, -10)), Scale(body, 0.85f), 10);
  // The eye bumps are part of the body shape, so the blend carries the skin smoothly up to them.
  // The eyes further down sit at (92, 116), almost on the bump centre (92, 118); move the two
  // together.
  Shape bumps = Both(Circle({92, 118}, 30));
  Shape b = Blend(Ellipse({128, 174}, {86, 58}), bumps, 16);
  Part(cv, b, body, 52);
  Mark(cv, Ellipse({128, 214}, {56, 26}), b, Hsv(65, 0.45f, 1.0f), 24);
  const V2 spots[] = {{62, 168}, {74, 188}, {50, 184}, {186, 150}};
  const float sr[] = {7, 5, 4, 6};
  for (int i = 0; i < 4; ++i) Mark(cv, Both(Circle(spots[i], sr[i])), b, Scale(body, 0.74f), 6);
  Part(cv, Both(Ellipse({88, 224}, {18, 8})), Scale(body, 0.9f), 6);
  Gloss(cv, b, {80, 102}, {10, 14}, 35);
  Gloss(cv, b, {74, 150}, {18, 12}, -10, 0.4f);
  Eyes(cv, {92, 116}, 18, {EyeKind::Big, Hsv(40, 0.9f, 0.7f), {0.05f, 0.1f}});
  OpenMouth(cv, {128, 172}, 34, 14);
  Blush(cv, {72, 170}, {12, 7});
  Blush(cv, {184, 170}, {12, 7});
}

// Stage 7: a ladybird: a spotted red shell over a dark round face with antennae.
void Pux07(const Canvas& cv) {
  Col body = Hsv(356, 0.8f, 0.92f);
  Col dark = Hsv(255, 0.4f, 0.3f);
  SoftShadow(cv, {128, 232}, 80, 13);
  // Antennae for both sides, with s as the mirror sign. The stalks end at x = 76 and 180, y = 46,
  // and the yellow knobs are centred just beyond, at x = 74 and 182, y = 42, so they cover the
  // stalk ends.
  for (int s = -1; s <= 1; s += 2) {
    Part(cv,
         Tube({128 + s * 16.0f, 110}, {128 + s * 20.0f, 70}, {128 + s * 40.0f, 60}, {128 + s * 52.0f, 46},
              3.4f, 2.6f),
         dark, 3);
    Part(cv, Circle({128 + s * 54.0f, 42}, 10), Hsv(48, 0.85f, 1.0f), 8);
  }
  // Three legs per side at x = 70, 90 and 110. The comparison yields 0 or 1, so just the innermost
  // leg is raised, from y = 224 to 222.
  for (int i = 0; i < 3; ++i)
    Part(cv, Both(Ellipse({70.0f + i * 20, 224.0f - (i == 2) * 2}, {9, 7})), dark, 5);
  // Shell halves part slightly at the front.
  Shape shell = Ellipse({128, 150}, {84, 72});
  Shape head = Ellipse({128, 186}, {62, 46});
  // A dark copy of the shell, 2 units smaller, lies under everything that follows. It is what
  // shows through the gap between the red halves, and being smaller it does not stick out around
  // them.
  Part(cv, Grow(shell, -2), dark, 50);
  Part(cv, head, dark, 40);
  // The box spans x = 40 to 128 and so keeps the left half of the shell. Taking away the head and
  // a wedge that narrows from radius 40 at y = 212 to 4 at y = 110 leaves the gap that widens
  // toward the face. Mirroring this half gives the other one.
  Shape left =
      Minus(Inter(shell, RBox({84, 150}, {44, 90}, 0)), Union(head, Cone({128, 212}, {128, 110}, 40, 4)));
  Shape wingCase = Grow(Union(left, Mirror(left)), 0);
  Part(cv, wingCase, body, 50);
  const V2 spots[] = {{90, 110}, {68, 150}, {100, 146}, {84, 124}};
  const float sr[] = {11, 9, 8, 6};
  for (int i = 0; i < 3; ++i) Mark(cv, Both(Circle(spots[i], sr[i])), wingCase, dark, 8);
  Gloss(cv, wingCase, {88, 104}, {20, 12}, -30);
  Gloss(cv, head, {104, 170}, {12, 6}, -20, 0.25f);
  Eyes(cv, {106, 184}, 15, {EyeKind::Big, Hsv(200, 0.85f, 0.85f)});
  OpenMouth(cv, {128, 204}, 9, 7);
  Blush(cv, {86, 204}, {10, 5});
  Blush(cv, {170, 204}, {10, 5});
}

// Stage 8: a cobalt penguin with a scarf.
void Pux08(const Canvas& cv) {
  Col body = Hsv(222, 0.78f, 0.78f);
  Col belly = Hsv(210, 0.08f, 1.0f);
  Col scarf = Hsv(0, 0.8f, 0.9f);
  SoftShadow(cv, {128, 232}, 70, 13);
  Part(cv, Both(Ellipse({60, 170}, {16, 40}, 28)), Scale(body, 0.85f), 12);
  Part(cv, Both(Ellipse({106, 226}, {20, 9}, -10)), Hsv(34, 0.9f, 1.0f), 6);
  Shape b = Ellipse({128, 146}, {72, 90});
  Part(cv, b, body, 60);
  Shape bel = Blend(Ellipse({128, 186}, {52, 54}), Both(Ellipse({104, 124}, {26, 30})), 14);
  Mark(cv, bel, b, belly, 40);
  // The band's end points, x = 40 and 216, lie well outside the body. Cutting it to the body grown
  // by 5 makes the scarf follow the silhouette and stand out from it by 5 units, as wrapped cloth
  // would.
  Shape sc = Inter(Arc3({40, 150}, {128, 184}, {216, 150}, 11, 11, 16), Grow(b, 5));
  // The hanging end is painted before the band so that the band covers its top and it seems to
  // come out from underneath.
  Shape end = Tube({150, 166}, {156, 182}, {152, 198}, {160, 214}, 10, 12, 8);
  Part(cv, end, Scale(scarf, 0.9f), 8, 3);
  for (int i = 0; i < 2; ++i)
    Mark(cv, Capsule({140, 192.0f + i * 10}, {176, 196.0f + i * 10}, 2), end, kWhite, 3, 0.85f);
  Part(cv, sc, scarf, 10, 3);
  // Seven vertical stripes from x = 74 to 182, 18 apart. They are taller than the band, which
  // trims them because it is the shape they are marked against.
  for (int i = -3; i <= 3; ++i)
    Mark(cv, Capsule({128.0f + i * 18, 158}, {128.0f + i * 18, 190}, 2), sc, kWhite, 3, 0.8f);
  Gloss(cv, b, {92, 86}, {16, 26}, 30);
  Eyes(cv, {106, 122}, 13, {EyeKind::Star, Hsv(200, 0.8f, 0.85f)});
  Beak(cv, {128, 138}, 10, 10);
  Blush(cv, {88, 144}, {9, 5});
  Blush(cv, {168, 144}, {9, 5});
}

// Stage 9: a magenta baby dragon.
void Pux09(const Canvas& cv) {
  Col body = Hsv(312, 0.66f, 0.9f);
  Col wing = Hsv(190, 0.6f, 0.85f);
  Col horn = Hsv(42, 0.35f, 1.0f);
  SoftShadow(cv, {128, 232}, 78, 13);
  Shape tail = Tube({170, 210}, {220, 220}, {236, 186}, {226, 160}, 12, 5);
  Part(cv, tail, body, 10);
  Part(cv, Grow(Poly({{226, 164}, {212, 150}, {230, 132}, {244, 152}}), 2), wing, 8);
  Shape w = Grow(Poly({{86, 134}, {30, 80}, {24, 112}, {14, 124}, {34, 140}, {28, 158}, {76, 170}}), 4);
  Part(cv, Both(w), wing, 16);
  Part(cv, Both(Tube({96, 96}, {88, 74}, {78, 64}, {70, 54}, 8, 3)), horn, 6);
  for (int i = -1; i <= 1; ++i) {
    // Places three spikes on an arc of radius 62 around the head centre, at -116, -90 and -64
    // degrees. Each is a triangle with a base reaching 9 to either side of c and a tip along the
    // ray: 16 out for the middle one, 13 for its neighbours. The growth of 2 rounds the corners.
    V2 c = V2{128, 148} + Polar(-90.0f + i * 26, 62);
    float a = -90.0f + i * 26;
    Part(cv,
         Grow(Poly({c + Polar(a - 90, 9), c + Polar(a, 16 - std::abs(i) * 3.0f), c + Polar(a + 90, 9)}), 2),
         wing, 6, 2.8f);
  }
  Shape b = Blend(Ellipse({128, 148}, {68, 58}), Ellipse({128, 196}, {58, 38}), 20);
  Part(cv, Both(Ellipse({100, 226}, {16, 9})), Scale(body, 0.85f), 8);
  Part(cv, b, body, 52);
  Shape bel = Ellipse({128, 200}, {36, 32});
  Mark(cv, bel, b, Hsv(45, 0.45f, 1.0f), 24);
  for (int i = 0; i < 3; ++i)
    Mark(cv, Capsule({104, 184.0f + i * 12}, {152, 184.0f + i * 12}, 1.4f), bel, Hsv(30, 0.6f, 0.8f), 4);
  Gloss(cv, b, {94, 112}, {16, 22}, 35);
  Eyes(cv, {102, 144}, 15, {EyeKind::Big, Hsv(45, 0.95f, 0.9f)});
  OpenMouth(cv, {128, 170}, 13, 9, 1);
  FillSolid(cv, Both(Circle({120, 162}, 1.8f)), kInk);
  Blush(cv, {78, 166}, {10, 6});
  Blush(cv, {178, 166}, {10, 6});
}

// Stage 10: an aqua axolotl with frilly gills.
void Pux10(const Canvas& cv) {
  Col body = Hsv(178, 0.55f, 0.88f);
  Col gill = Hsv(330, 0.65f, 0.98f);
  SoftShadow(cv, {128, 232}, 84, 13);
  Part(cv, Tube({170, 214}, {210, 222}, {236, 204}, {246, 186}, 14, 4), Lighten(body, 0.2f), 10);
  for (int s = -1; s <= 1; s += 2)
    for (int i = 0; i < 3; ++i) {
      // Three gills per side at -40, -6 and 28 degrees. The left side uses 180 - a, which flips
      // the horizontal direction and leaves the vertical one alone, so both sides match.
      float a = -40.0f + i * 34;
      V2 root{128 + s * 74.0f, 132.0f + i * 10};
      V2 dir = Polar(s < 0 ? 180 - a : a, 1);
      V2 tip = root + dir * 44;
      // The stalk tapers from radius 8 to 4. Its first control point is lifted by 6, which makes
      // the gill arch slightly instead of leaving the head in a straight line.
      Shape g = Tube(root, root + dir * 14 + V2{0, -6}, tip - dir * 10, tip, 8, 4);
      // Adds three frills along the stalk. Dividing by 3.5 puts them at about 0.29, 0.57 and 0.86
      // of its length, short of the tip, with radii 5.5, 4.5 and 3.5. They are joined to the stalk
      // before painting so that the gill gets one outline.
      for (int k = 1; k <= 3; ++k) g = Union(g, Circle(Lerp(root, tip, k / 3.5f) + V2{0, -6}, 6.5f - k));
      Part(cv, g, gill, 6);
    }
  Shape b = Blend(Ellipse({128, 140}, {82, 56}), Ellipse({128, 196}, {54, 36}), 20);
  Part(cv, Both(Ellipse({96, 226}, {16, 8})), body, 6);
  Part(cv, b, body, 50);
  Mark(cv, Ellipse({128, 206}, {36, 22}), b, Lighten(body, 0.55f), 20);
  // A local generator with a constant seed keeps the freckles independent of which creatures were
  // drawn before this one.
  Rng rng(10);
  for (int i = 0; i < 8; ++i)
    Mark(cv, Circle({rng.Range(70, 186), rng.Range(100, 118)}, rng.Range(2, 4)), b, Lighten(body, 0.5f), 4);
  Gloss(cv, b, {88, 106}, {18, 16}, 20);
  Eyes(cv, {92, 140}, 10, {EyeKind::Dot});
  Smile(cv, {128, 154}, 28, 7, 3);
  Blush(cv, {76, 160}, {12, 7});
  Blush(cv, {180, 160}, {12, 7});
}

// Stage 11: a golden lion cub with a mane of petals.
void Pux11(const Canvas& cv) {
  Col body = Hsv(40, 0.75f, 1.0f);
  Col mane = Hsv(18, 0.85f, 0.9f);
  SoftShadow(cv, {128, 232}, 84, 13);
  Part(cv, Tube({176, 210}, {214, 214}, {224, 176}, {216, 150}, 6, 4), body, 6);
  Part(cv, Ellipse({214, 144}, {12, 16}, 20), mane, 12);
  std::vector<Shape> petals;
  for (int i = 0; i < 16; ++i) {
    // Sixteen petals at 22.5 degrees close the full circle. Here the long half-axis is x, so the
    // angle is used without the extra 90. Centred at radius 66 and reaching 24 further, the petals
    // end at radius 90.
    float a = i * 22.5f;
    petals.push_back(Ellipse(V2{128, 138} + Polar(a, 66), {24, 16}, a));
  }
  // The disc fills the middle that the petals leave open. Painting disc and petals as one union
  // gives the mane a single scalloped outline with no lines between petals.
  Shape m = Union(Circle({128, 138}, 70), Union(petals));
  Part(cv, m, mane, 60);
  for (int i = 0; i < 16; ++i) {
    // The 11 degrees are about half a petal step, so each crease falls between two petals.
    float a = i * 22.5f + 11;
    Mark(cv, Capsule(V2{128, 138} + Polar(a, 60), V2{128, 138} + Polar(a, 82), 1.6f), m, Scale(mane, 0.75f),
         4);
  }
  Part(cv, Both(Circle({84, 92}, 16)), body, 12);
  Mark(cv, Both(Circle({84, 94}, 8)), Both(Circle({84, 92}, 16)), Hsv(20, 0.5f, 0.95f), 6);
  Part(cv, Both(Ellipse({100, 226}, {16, 9})), body, 8);
  Shape b = Blend(Ellipse({128, 140}, {58, 52}), Ellipse({128, 198}, {50, 32}), 14);
  Part(cv, b, body, 48);
  Shape muzzle = Both(Ellipse({116, 164}, {18, 14}));
  Mark(cv, muzzle, b, Hsv(45, 0.15f, 1.0f), 16);
  Gloss(cv, b, {100, 108}, {14, 18}, 35);
  Eyes(cv, {106, 136}, 13, {EyeKind::Big, Hsv(25, 0.9f, 0.55f)});
  Nose(cv, {128, 156}, 7, Hsv(10, 0.6f, 0.4f));
  CatMouth(cv, {128, 166}, 8);
  // Whisker dots at 16, 21 and 26 units from the midline on each side, with the middle one 5
  // lower.
  for (int s = -1; s <= 1; s += 2)
    for (int i = 0; i < 3; ++i)
      FillSolid(cv, Circle({128 + s * (16.0f + i * 5), 164.0f + (i % 2) * 5}, 1.5f), Hsv(20, 0.6f, 0.45f));
  Blush(cv, {86, 160}, {9, 5});
  Blush(cv, {170, 160}, {9, 5});
}

// Stage 12: an indigo owl with a face disc and folded wings.
void Pux12(const Canvas& cv) {
  Col body = Hsv(238, 0.6f, 0.8f);
  Col face = Hsv(225, 0.2f, 1.0f);
  SoftShadow(cv, {128, 232}, 84, 13);
  Shape tuft = Grow(Poly({{62, 104}, {42, 40}, {100, 84}}), 4);
  Part(cv, Both(tuft), body, 10);
  Shape b = Ellipse({128, 142}, {84, 92});
  Part(cv, b, body, 70);
  Rng rng(12);
  Shape chest = Ellipse({128, 192}, {48, 42});
  Mark(cv, chest, b, Lighten(body, 0.4f), 30);
  for (int r = 0; r < 3; ++r)
    for (int i = -2; i <= 2; ++i) {
      // The odd row is shifted by 8, half the spacing of 16, so its scallops sit between those of
      // the rows above and below. Arcs near the rim are trimmed by the chest shape they are marked
      // against.
      V2 c{128.0f + i * 16 + (r % 2) * 8, 172.0f + r * 16};
      Mark(cv, Arc3(c + V2{-6, 0}, c + V2{0, 6}, c + V2{6, 0}, 1.6f, 1.6f), chest, Scale(body, 0.7f), 4);
    }
  // The two discs have radius 34 and centres 56 apart, so they overlap at the midline and form one
  // heart-like face. The eyes below share the centre (100, 124).
  Shape disc = Both(Circle({100, 124}, 34));
  Mark(cv, disc, b, face, 24);
  Shape wing = Ellipse({56, 168}, {22, 52}, 12);
  Part(cv, Both(wing), Scale(body, 0.85f), 16);
  for (int i = 0; i < 3; ++i)
    Mark(cv, Both(Arc3({42, 150.0f + i * 18}, {56, 160.0f + i * 18}, {70, 150.0f + i * 18}, 1.6f, 1.6f)),
         Both(wing), Scale(body, 0.6f), 4);
  // Three toes per foot, painted after the body so that they lie over its lower edge. They spread
  // a little downward: 8 apart at the top, 9 at the bottom.
  for (int s = -1; s <= 1; s += 2)
    for (int i = -1; i <= 1; ++i)
      Part(cv, Capsule({128 + s * 26.0f + i * 8, 226}, {128 + s * 26.0f + i * 9, 236}, 4),
           Hsv(36, 0.9f, 1.0f), 3, 2.5f);
  Gloss(cv, b, {82, 80}, {16, 22}, 30);
  Eyes(cv, {100, 124}, 22, {EyeKind::Big, Hsv(46, 0.95f, 1.0f)});
  Beak(cv, {128, 146}, 9, 16);
  Blush(cv, {76, 154}, {9, 5});
  Blush(cv, {180, 154}, {9, 5});
}

// Stage 13: a lilac unicorn with a rainbow mane and a golden horn.
void Pux13(const Canvas& cv) {
  Col body = Hsv(280, 0.42f, 0.96f);
  Col gold = Hsv(44, 0.8f, 1.0f);
  const float hues[] = {330, 40, 190, 270};
  SoftShadow(cv, {128, 232}, 84, 13);
  // Tail, then the mane flowing down behind the right side of the head.
  for (int i = 0; i < 3; ++i)
    Part(cv,
         Tube({172, 206}, {212.0f + i * 6, 214}, {236.0f - i * 4, 176.0f + i * 6},
              {224.0f - i * 8, 140.0f + i * 10}, 11 - i * 2.0f, 5),
         Hsv(hues[i], 0.62f, 1.0f), 10, 2.6f);
  for (int i = 0; i < 5; ++i) {
    // The locks run clockwise down the right side at -70, -44, -18, 8 and 34 degrees. With four
    // hues for five locks, the last one repeats the first. Their inner ends are covered by the
    // head, which is painted later.
    float ang = -70.0f + i * 26;
    V2 c = V2{128, 146} + Polar(ang, 70);
    Part(cv, Ellipse(c, {18, 30}, ang + 90), Hsv(hues[i % 4], 0.6f, 1.0f), 14, 2.8f);
  }
  Shape ear = Ellipse({90, 80}, {12, 26}, -22);
  Part(cv, Both(ear), body, 10);
  Mark(cv, Both(Ellipse({91, 84}, {6, 16}, -22)), Both(ear), Hsv(330, 0.45f, 1.0f), 6);
  Shape b = Blend(Ellipse({128, 146}, {76, 64}), Ellipse({128, 198}, {56, 34}), 20);
  Part(cv, Both(Ellipse({100, 226}, {16, 9})), body, 8);
  Part(cv, Both(Ellipse({100, 232}, {15, 5})), gold, 4, 2);
  Part(cv, b, body, 56);
  // Forelock curling over the brow.
  const V2 locks[] = {{144, 96}, {116, 96}, {98, 104}, {86, 118}};
  // The forelock comes after the body so that it lies over the brow, and before the horn so that
  // the horn rises out of it. The hue index starts one further on than in the mane.
  for (int i = 0; i < 4; ++i)
    Part(cv, Ellipse(locks[i], {15, 11}, i == 0 ? 10.0f : -30.0f - i * 12),
         Hsv(hues[(i + 1) % 4], 0.6f, 1.0f), 10, 2.6f);
  Shape horn = Cone({130, 90}, {126, 22}, 13, 3);
  Part(cv, horn, gold, 10);
  // Slanted bands, 16 apart and wider than the horn, are marked against it. Cut to the tapering
  // cone, they read as a spiral groove.
  for (int i = 0; i < 4; ++i)
    Mark(cv, Capsule({114, 80.0f - i * 16}, {142, 70.0f - i * 16}, 1.8f), horn, Scale(gold, 0.7f), 4);
  Gloss(cv, b, {86, 118}, {14, 18}, 35);
  Eyes(cv, {102, 146}, 15, {EyeKind::Star, Hsv(300, 0.75f, 0.8f)});
  for (int s = -1; s <= 1; s += 2)
    for (int i = 0; i < 3; ++i) {
      // Three lashes per eye start 15 units from the eye centre, which equals the eye size passed
      // above, and run 8 outward. The left angles 200, 222 and 244 are the mirror images of -20,
      // -42 and -64. A change to the eye position or size has to be repeated here.
      V2 root = V2{128 + s * 26.0f, 146} + Polar(s < 0 ? 200.0f + i * 22 : -20.0f - i * 22, 15);
      FillSolid(cv, Capsule(root, root + Polar(s < 0 ? 200.0f + i * 22 : -20.0f - i * 22, 8), 1.8f), kInk);
    }
  Smile(cv, {128, 174}, 9, 4);
  Blush(cv, {80, 168}, {11, 6});
  Blush(cv, {176, 168}, {11, 6});
}

// Stage 14: an emerald dragon with wings, horns and back spikes.
void Pux14(const Canvas& cv) {
  Col body = Hsv(140, 0.7f, 0.78f);
  Col wing = Hsv(165, 0.55f, 0.7f);
  Col horn = Hsv(40, 0.4f, 1.0f);
  Col belly = Hsv(55, 0.55f, 1.0f);
  SoftShadow(cv, {128, 234}, 92, 14);
  Shape w = Grow(
      Poly({{90, 140}, {20, 40}, {6, 70}, {0, 104}, {18, 120}, {10, 148}, {34, 156}, {40, 182}, {84, 178}}),
      4);
  w = Minus(w, Union({Circle({0, 134}, 12), Circle({24, 168}, 12)}));
  Part(cv, Both(w), wing, 24);
  for (int i = 0; i < 3; ++i) {
    // The wing bones run from the shoulder toward the top, side and lower points of the wing
    // polygon, ending a little inside it.
    V2 tip = i == 0 ? V2{16, 52} : (i == 1 ? V2{8, 110} : V2{30, 160});
    Mark(cv, Both(Capsule({88, 146}, tip, 2)), Both(w), Scale(wing, 0.65f), 5);
  }
  Shape tail = Tube({170, 214}, {222, 226}, {246, 196}, {240, 160}, 14, 5);
  Part(cv, tail, body, 12);
  Part(cv, Grow(Poly({{240, 164}, {222, 150}, {246, 124}, {254, 156}}), 2), horn, 8);
  // Four back spikes at -150, -110, -70 and -30 degrees on an arc of radius 76. The set is
  // symmetrical about -90, so no spike stands on the midline between the horns.
  for (int i = 0; i < 4; ++i) {
    V2 c = V2{128, 148} + Polar(-150.0f + i * 40, 76);
    Part(cv,
         Grow(Poly({c + Polar(-150.0f + i * 40 - 90, 9), c + Polar(-150.0f + i * 40, 18),
                    c + Polar(-150.0f + i * 40 + 90, 9)}),
              2),
         horn, 6, 2.6f);
  }
  Part(cv, Both(Tube({96, 96}, {84, 70}, {60, 60}, {48, 36}, 9, 3)), horn, 8);
  Shape b = Blend(Ellipse({128, 148}, {72, 62}), Ellipse({128, 198}, {62, 38}), 20);
  Part(cv, Both(Ellipse({96, 226}, {18, 10})), Scale(body, 0.85f), 8);
  for (int s = -1; s <= 1; s += 2)
    for (int i = -1; i <= 1; ++i) FillSolid(cv, Circle({128 + s * 32.0f + i * 9, 231}, 3.4f), kWhite);
  Part(cv, b, body, 56);
  Shape bel = Ellipse({128, 200}, {40, 36});
  Mark(cv, bel, b, belly, 26);
  for (int i = 0; i < 4; ++i)
    Mark(cv, Capsule({96, 176.0f + i * 12}, {160, 176.0f + i * 12}, 1.4f), bel, Hsv(35, 0.7f, 0.75f), 4);
  Rng rng(14);
  for (int i = 0; i < 10; ++i) {
    // Braced values are evaluated from left to right, so every spot takes x, then y, then its
    // radius from the generator. Another random call added to this loop shifts all later spots.
    V2 c{rng.Range(70, 186), rng.Range(96, 120)};
    Mark(cv, Circle(c, rng.Range(3, 5)), b, Scale(body, 0.8f), 4);
  }
  Gloss(cv, b, {92, 112}, {16, 22}, 35);
  Eyes(cv, {100, 144}, 16, {EyeKind::Cat, Hsv(28, 0.95f, 1.0f)});
  // Brows slope down toward the nose, from y = 122 at the outer end to 128 at the inner one, which
  // gives the dragon its stern look.
  FillSolid(cv, Both(Capsule({84, 122}, {112, 128}, 2.8f)), InkOf(body));
  OpenMouth(cv, {128, 170}, 16, 10, 2);
  FillSolid(cv, Both(Circle({118, 160}, 2)), kInk);
  Blush(cv, {76, 168}, {10, 6});
  Blush(cv, {180, 168}, {10, 6});
}

// Stage 15: a teal whale with a fountain and star freckles.
void Pux15(const Canvas& cv) {
  Col body = Hsv(196, 0.72f, 0.88f);
  Col belly = Hsv(190, 0.15f, 1.0f);
  SoftShadow(cv, {128, 234}, 104, 14);
  Shape fluke = Blend(Ellipse({226, 122}, {14, 30}, -30), Ellipse({238, 160}, {12, 26}, 40), 8);
  Shape tail = Blend(Tube({180, 186}, {210, 186}, {226, 160}, {230, 140}, 26, 10), fluke, 10);
  Part(cv, tail, body, 16);
  Part(cv, Both(Ellipse({64, 196}, {28, 12}, 30)), Scale(body, 0.85f), 10);
  Shape b = Blend(Ellipse({120, 158}, {100, 70}), Ellipse({128, 200}, {70, 32}), 24);
  Part(cv, b, body, 64);
  // The belly is cut to the body before use because it also bounds the throat grooves below. Those
  // run down to y = 240 and would otherwise not be limited by the body's own outline.
  Shape bel = Inter(Ellipse({120, 212}, {76, 34}), b);
  Mark(cv, bel, b, belly, 30);
  for (int i = -3; i <= 3; ++i)
    Mark(cv, Capsule({120.0f + i * 16, 186}, {120.0f + i * 16, 240}, 1.5f), bel, Hsv(200, 0.3f, 0.85f), 4);
  // The fountain: a stem and three droplets.
  Col water = Hsv(195, 0.45f, 1.0f);
  Part(cv, Tube({120, 92}, {118, 70}, {120, 52}, {120, 40}, 5, 8), water, 6, 2.4f);
  Part(cv, Tube({120, 44}, {100, 30}, {86, 36}, {80, 50}, 8, 4), water, 6, 2.4f);
  Part(cv, Tube({120, 44}, {140, 30}, {154, 36}, {160, 50}, 8, 4), water, 6, 2.4f);
  // Droplets at x = 84, 120 and 156. The comparison lifts the middle one by 52, to y = 14 above
  // the jet, while the outer two stay at y = 66 under the falling arcs.
  for (int i = 0; i < 3; ++i) Part(cv, Circle({84.0f + i * 36, 66.0f - (i == 1) * 52}, 5), water, 5, 2);
  Rng rng(15);
  for (int i = 0; i < 6; ++i) {
    V2 c{rng.Range(60, 200), rng.Range(110, 150)};
    // Leaves the face free by dropping stars with x strictly between 80 and 160, so six is the
    // upper limit, not the count. Both coordinates are drawn before the test, so a dropped star
    // does not disturb the positions of the later ones.
    if (std::fabs(c.x - 120) < 40) continue;
    Mark(cv, Star(c, 5, 6, 2.6f), b, Hsv(52, 0.7f, 1.0f), 4);
  }
  Crown(cv, {120, 96}, 22, 22, 3, Hsv(44, 0.85f, 1.0f), Hsv(340, 0.8f, 0.9f), -4);
  Gloss(cv, b, {78, 120}, {22, 16}, -20);
  Eyes(cv, {96, 158}, 13, {EyeKind::Big, Hsv(215, 0.8f, 0.55f)});
  Smile(cv, {120, 182}, 16, 5, 3);
  Blush(cv, {72, 178}, {12, 6});
  Blush(cv, {168, 178}, {12, 6});
}

// A fan of long feathers (wings, tails): each a tapered blade, longest in the middle of the fan.
Shape FeatherFan(V2 root, float a0, float a1, int n, float len, float width, float shorten) {
  // Returns the whole fan as one shape, so a translucent fill covers overlapping feathers once and
  // the overlaps do not turn denser.
  std::vector<Shape> fs;
  for (int i = 0; i < n; ++i) {
    // Spreads the angles evenly with both ends included; the test avoids dividing by zero for a
    // single feather, which then points along a0. For a0 = 206, a1 = 236 and n = 4 the angles are
    // 206, 216, 226 and 236.
    float a = n > 1 ? a0 + (a1 - a0) * i / (n - 1) : a0;
    // Length falls with the distance from the middle index, which lies between two feathers when n
    // is even. With len = 100, shorten = 6 and n = 4 the lengths are 91, 97, 97 and 91.
    float l = len - shorten * std::abs(i - (n - 1) * 0.5f);
    // The ellipse is centred halfway along the feather with half its length as radius, so it
    // begins exactly at the root and ends l away from it.
    fs.push_back(Ellipse(root + Polar(a, l * 0.5f), {l * 0.5f, width}, a));
  }
  return Union(fs);
}

// The same fan drawn feather by feather (both sides), so each keeps its own outline; the
// feathers nearer the body's midline come last and overlap the outer ones.
void Feathers(const Canvas& cv, V2 root, float a0, float a1, int n, float len, float width, float shorten,
              Col col) {
  // Counts down so that the feather at a0 is painted last and lies on top. Swapping a0 and a1
  // covers the same arc but reverses the overlap.
  for (int i = n - 1; i >= 0; --i) {
    float a = n > 1 ? a0 + (a1 - a0) * i / (n - 1) : a0;
    float l = len - shorten * std::abs(i - (n - 1) * 0.5f);
    Shape f = Ellipse(root + Polar(a, l * 0.5f), {l * 0.5f, width}, a);
    // Odd feathers are slightly darker so that neighbours stay distinct. The feather's half-width
    // also serves as its shading depth.
    Part(cv, Both(f), i % 2 ? Scale(col, 0.94f) : col, width, 2.6f);
    // A light quill from 30 to 90 percent of the length, painted right after its own feather so
    // that the next feather can cover it.
    Mark(cv, Both(Capsule(root + Polar(a, l * 0.3f), root + Polar(a, l * 0.9f), 1.1f)), Both(f),
         Lighten(col, 0.35f), 2, 0.8f);
  }
}

// Stage 16: a crimson phoenix with a flame crest, spread wings and a flame tail.
void Pux16Body(const Canvas& cv);
void Pux16(const Canvas& cv) {
  SoftShadow(cv, {128, 236}, 100, 14);
  // The bird gets its own pixels because the glow is derived from them; drawn straight onto cv,
  // the ground shadow would glow too. The layer canvas paints into layerPixels, which therefore
  // has to outlive it.
  Img layerPixels(cv.img.w, cv.img.h);
  Canvas layer = cv.On(layerPixels);
  Pux16Body(layer);
  Img glow = Halo(layer.img, Hsv(30, 0.9f, 1.0f), 10, 0.9f);
  // The order is shadow, glow, bird, embers. The glow has to go under the bird, or it would wash
  // out the colours.
  Over(cv.img, glow, 0.8f);
  Over(cv.img, layer.img);
  Rng rng(16);
  for (int i = 0; i < 8; ++i) {
    V2 p{rng.Range(30, 226), rng.Range(30, 120)};
    FillOpt o;
    // The softness follows the stage scale so that the embers keep their look at any size. At
    // stage 16 the scale is about 0.974, giving a feather of about 5.8.
    o.feather = 6 * cv.xf.s;
    FillSolid(cv, Circle(p, rng.Range(2, 4)), Hsv(rng.Range(20, 50), 0.8f, 1.0f), o);
  }
}
void Pux16Body(const Canvas& cv) {
  Col body = Hsv(8, 0.85f, 0.95f);
  Col flame = Hsv(30, 0.92f, 1.0f);
  Col tip = Hsv(50, 0.85f, 1.0f);
  // Tail feathers fanning low behind the body.
  Feathers(cv, {116, 204}, 174, 150, 3, 86, 12, 4, Hsv(350, 0.8f, 0.9f));
  Feathers(cv, {120, 204}, 168, 146, 3, 64, 11, 4, flame);
  // Wings: three layers, long yellow flight feathers under orange and red coverts.
  Feathers(cv, {94, 146}, 184, 250, 7, 92, 13, 4, tip);
  Feathers(cv, {96, 146}, 190, 242, 6, 70, 13, 4, flame);
  Feathers(cv, {98, 146}, 196, 234, 4, 48, 13, 3, body);
  // Flame crest.
  for (int i = -2; i <= 2; ++i) {
    // Five flames, 11 apart. The middle tip rises 40 and the outer ones 22, leaning outward by 9
    // per step. The -8 in the third point is the same for all five, so they flicker to one side
    // instead of mirroring each other.
    V2 base{128.0f + i * 11, 96};
    V2 t = base + V2{i * 9.0f, -40.0f + std::abs(i) * 9};
    // For i = -1 the remainder is -1, which still counts as true, so the colours stay symmetrical:
    // yellow, orange, yellow, orange, yellow.
    Part(cv, Tube(base, base + V2{0, -16}, t + V2{-8, 12}, t, 9, 1.5f), i % 2 ? flame : tip, 8, 3);
  }
  Shape b = Blend(Ellipse({128, 148}, {62, 58}), Ellipse({128, 196}, {52, 36}), 20);
  // Three toes spread from a common ankle at y = 218. They precede the body, which covers the
  // ankles and leaves the toe tips showing.
  for (int s = -1; s <= 1; s += 2)
    for (int i = -1; i <= 1; ++i)
      Part(cv, Capsule({128 + s * 24.0f, 218}, {128 + s * 24.0f + i * 9, 234}, 3.4f), Hsv(40, 0.9f, 1.0f), 3,
           2.5f);
  Part(cv, b, body, 52);
  Shape chest = Ellipse({128, 200}, {38, 32});
  Mark(cv, chest, b, flame, 24);
  for (int r = 0; r < 2; ++r)
    for (int i = -1; i <= 1; ++i) {
      // The second row is shifted by 7, half of the 14 spacing, and the constant -3 roughly
      // centres the two rows together.
      V2 c{128.0f + i * 14 + r * 7 - 3, 188.0f + r * 14};
      Mark(cv, Arc3(c + V2{-6, 0}, c + V2{0, 6}, c + V2{6, 0}, 1.6f, 1.6f), chest, Scale(flame, 0.75f), 4);
    }
  Gloss(cv, b, {98, 114}, {14, 20}, 35);
  Eyes(cv, {104, 144}, 16, {EyeKind::Big, Hsv(48, 1.0f, 0.95f)});
  Beak(cv, {128, 162}, 11, 12, Hsv(46, 0.9f, 1.0f));
  Blush(cv, {82, 164}, {10, 5});
  Blush(cv, {174, 164}, {10, 5});
  Sparkle(cv, {214, 74}, 9, Hsv(50, 0.5f, 1.0f));
  Sparkle(cv, {36, 60}, 7, Hsv(50, 0.5f, 1.0f));
}

// Stage 17: the violet king with crown, ermine cape, gem and golden wings.
void Pux17(const Canvas& cv) {
  Col body = Hsv(268, 0.62f, 0.86f);
  Col gold = Hsv(44, 0.85f, 1.0f);
  Col cape = Hsv(350, 0.85f, 0.78f);
  SoftShadow(cv, {128, 236}, 104, 14);
  // Golden wings behind everything.
  Feathers(cv, {96, 140}, 172, 240, 7, 92, 13, 4, Scale(gold, 0.92f));
  Feathers(cv, {98, 140}, 180, 232, 5, 64, 13, 4, Lighten(gold, 0.3f));
  // Cape.
  Shape cp = Grow(Poly({{84, 120}, {172, 120}, {206, 228}, {50, 228}}), 8);
  Part(cv, cp, cape, 40);
  Shape b = Blend(Ellipse({128, 150}, {66, 60}), Ellipse({128, 196}, {56, 36}), 20);
  Part(cv, Both(Ellipse({100, 228}, {18, 9})), Scale(body, 0.8f), 8);
  Part(cv, b, body, 54);
  Mark(cv, Ellipse({128, 204}, {34, 26}), b, Lighten(body, 0.45f), 22);
  // Ermine collar with black tips.
  std::vector<Shape> fur;
  // Gives the centre of fur ball i along a sagging curve: (70, 170) at i = 0, (128, 182) at i = 4
  // and (186, 170) at i = 8. The black tips reuse it, so they stay on the fur when the curve is
  // changed.
  auto furAt = [](int i) { return V2{70.0f + i * 14.5f, 170.0f + 12.0f * std::sin(i / 8.0f * kPi)}; };
  // The balls have radius 12 and are 14.5 apart horizontally, so neighbours overlap and their
  // union is an unbroken collar.
  for (int i = 0; i <= 8; ++i) fur.push_back(Circle(furAt(i), 12));
  Shape collar = Union(fur);
  Part(cv, collar, Hsv(40, 0.06f, 1.0f), 10, 3);
  for (int i = 1; i <= 7; i += 2) FillSolid(cv, Ellipse(furAt(i) + V2{0, 3}, {2.4f, 4.5f}), kInk);
  Part(cv, Grow(Poly({{128, 172}, {141, 186}, {128, 202}, {115, 186}}), 2), Hsv(190, 0.85f, 1.0f), 10, 3);
  // Sceptre in the right hand.
  Part(cv, Capsule({196, 222}, {206, 112}, 5), gold, 5, 3);
  Part(cv, Both(Ellipse({206, 118}, {14, 5}), 206), gold, 5, 2.5f);
  Part(cv, Circle({206, 100}, 14), Hsv(190, 0.85f, 1.0f), 12, 3);
  Gloss(cv, Circle({206, 100}, 14), {201, 94}, {5, 4}, 0, 0.8f);
  // The hand comes after the sceptre so that it closes over the shaft. At y = 196 the shaft is
  // near x = 198, inside the hand's span of 174 to 202.
  Part(cv, Ellipse({188, 196}, {14, 12}), body, 10);
  Gloss(cv, b, {96, 114}, {14, 20}, 35);
  Eyes(cv, {104, 140}, 15, {EyeKind::Star, Hsv(300, 0.8f, 0.8f)});
  Smile(cv, {128, 160}, 10, 4);
  Blush(cv, {84, 156}, {10, 6});
  Blush(cv, {172, 156}, {10, 6});
  Crown(cv, {128, 84}, 42, 40, 3, gold, Hsv(350, 0.85f, 0.95f));
  Sparkle(cv, {200, 60}, 12);
  Sparkle(cv, {52, 90}, 8);
}

// --- Ethereal stages: translucent bodies, an inner light and a halo ---

// Draws a translucent body: a bright rim, a clearer middle and an inner glow.
void Ghost(const Canvas& cv, const Shape& sh, Col base, float depth) {
  // The first pass fills the whole grown shape, not just a ring. What extends beyond the body
  // becomes the glowing rim, and the rest lies beneath the body fill and shines through where that
  // gets thinner.
  FillSolid(cv, Grow(sh, cv.ink), WithA(Lighten(base, 0.2f), 0.9f));
  Field f = sh.f;
  Paint lit = Lit(base, depth, 0.6f);
  Fill(cv, sh, [=](const Px& p) {
    Col c = lit(p);
    // Distances are negative inside the shape, so t is 0 at the edge and reaches 1 at the given
    // depth, staying there further in. With depth 44, a point 30.8 inside has t = 0.7, where the
    // opacity has dropped from 0.95 to its minimum of 0.5. The depth must be above zero because it
    // is the divisor.
    float t = Clamp01(-p.d / depth);
    c = Lighten(c, 0.4f * t);
    c.a = Mix(0.95f, 0.5f, Smooth(0, 0.7f, t));
    return c;
  });
}

// Builds the final picture from the creature's pixels alone: a wide coloured halo, a tight bright
// one at 0.6 strength, then the creature on top, so the light surrounds it without covering it.
void EtherealAura(const Canvas& cv, const Img& creature, Col glow, Col core) {
  Img halo = Halo(creature, glow, 14, 2.4f);
  Img inner = Halo(creature, core, 5, 1.6f);
  Img out(cv.img.w, cv.img.h);
  Over(out, halo);
  Over(out, inner, 0.6f);
  Over(out, creature);
  // Replaces the whole target image. Anything painted on cv earlier is lost, so the creature has
  // to be on its own layer and Motes must run after this call.
  cv.img = out;
}
void Motes(const Canvas& cv, uint32_t seed, int n, V2 c, float r0, float r1, Col col) {
  Rng rng(seed);
  for (int i = 0; i < n; ++i) {
    // Scatters the motes in a ring between r0 and r1 around c, which keeps them off the middle of
    // the creature as long as r0 is large enough.
    V2 p = c + Polar(rng.Range(0, 360), rng.Range(r0, r1));
    float s = rng.Range(3, 9);
    FillOpt o;
    // Disc, softness and sparkle all derive from one size. For s = 5 the disc has radius 3 and
    // feather 6, with a sparkle of size 5 on top.
    o.feather = s * 1.2f;
    FillSolid(cv, Circle(p, s * 0.6f), WithA(col, 0.55f), o);
    Sparkle(cv, p, s, WithA(kWhite, 0.95f), rng.Range(0, 45));
  }
}

// Ethereal 0: a cyan wisp whose body ends in a flame.
void Ethereal0(const Canvas& cv) {
  Col base = Hsv(188, 0.7f, 1.0f);
  Img layerPixels(cv.img.w, cv.img.h);
  Canvas layer = cv.On(layerPixels);
  Shape b =
      Blend(Ellipse({128, 150}, {66, 60}), Tube({128, 120}, {150, 80}, {110, 60}, {150, 26}, 40, 4, 14), 18);
  // The two lower curls are blended in one after the other, so the wisp ends as a single shape
  // with one rim. As separate ghosts, their translucent rims would show inside the body.
  b = Blend(b, Tube({100, 190}, {80, 220}, {60, 214}, {52, 196}, 22, 4), 10);
  b = Blend(b, Tube({156, 190}, {176, 222}, {196, 216}, {204, 198}, 22, 4), 10);
  // A crescent: a disc of radius 24 minus one of radius 21 shifted right and up, which leaves the
  // thick side at the lower left.
  Shape moon = Minus(Circle({176, 56}, 24), Circle({188, 48}, 21));
  Ghost(layer, moon, Hsv(50, 0.65f, 1.0f), 10);
  Ghost(layer, Both(Union(Ellipse({54, 132}, {28, 13}, -28), Ellipse({58, 156}, {20, 10}, 8))),
        Hsv(175, 0.45f, 1.0f), 10);
  Ghost(layer, b, base, 44);
  Mark(layer,
       Blend(Ellipse({128, 160}, {34, 30}), Tube({128, 140}, {140, 110}, {120, 90}, {138, 62}, 22, 3), 10), b,
       Lighten(base, 0.7f), 30, 0.55f);
  const V2 orbs[] = {{40, 84}, {218, 118}, {206, 196}};
  for (int i = 0; i < 3; ++i) {
    // The orbs shrink from radius 9 to 7 while their hue moves from 190 through 230 to 270. Each
    // gets a white glint up and to the left of its centre.
    Ghost(layer, Circle(orbs[i], 9.0f - i), Hsv(190.0f + i * 40, 0.5f, 1.0f), 8);
    FillSolid(layer, Circle(orbs[i] + V2{-3, -3}, 2.5f), WithA(kWhite, 0.9f));
  }
  Gloss(layer, b, {98, 118}, {14, 22}, 30, 0.65f);
  Eyes(layer, {106, 148}, 10, {EyeKind::Happy});
  Smile(layer, {128, 166}, 8, 4);
  Blush(layer, {88, 166}, {10, 6});
  Blush(layer, {168, 166}, {10, 6});
  EtherealAura(cv, layer.img, Hsv(190, 0.8f, 1.0f), kWhite);
  Motes(cv, 100, 7, {128, 140}, 78, 110, base);
}

// Ethereal 1: a rose celestial cat with a halo, butterfly wings and a starry body.
void Ethereal1(const Canvas& cv) {
  Col base = Hsv(305, 0.55f, 1.0f);
  Col wingCol = Hsv(265, 0.5f, 1.0f);
  Img layerPixels(cv.img.w, cv.img.h);
  Canvas layer = cv.On(layerPixels);
  Shape ring = Ring(Ellipse({128, 34}, {44, 11}), 6);
  FillSolid(layer, Grow(ring, 2), WithA(Hsv(48, 0.6f, 1.0f), 0.8f));
  Fill(layer, ring, Lit(Hsv(48, 0.75f, 1.0f), 4));
  // Butterfly wings.
  Shape upper = Ellipse({60, 104}, {46, 34}, -30), lower = Ellipse({66, 168}, {30, 24}, 30);
  // Upper and lower wings overlap, so they are joined before the ghost fill; two separate fills
  // would show a denser patch and an inner rim.
  Shape wings = Both(Union(upper, lower));
  Ghost(layer, wings, wingCol, 20);
  Mark(layer, Both(Ring(Ellipse({60, 104}, {30, 20}, -30), 3)), wings, Lighten(wingCol, 0.6f), 3, 0.7f);
  Mark(layer, Both(Circle({50, 98}, 8)), wings, Hsv(330, 0.6f, 1.0f), 6, 0.8f);
  Mark(layer, Both(Circle({64, 170}, 7)), wings, Hsv(200, 0.6f, 1.0f), 6, 0.8f);
  Shape ear = Grow(Poly({{70, 112}, {72, 54}, {114, 92}}), 6);
  // The ears are joined without blending to keep their bases crisp, whereas the tail is blended in
  // afterwards and flows out of the body.
  Shape head = Union(Blend(Ellipse({128, 144}, {70, 60}), Ellipse({128, 190}, {50, 36}), 20), Both(ear));
  Shape b = Blend(head, Tube({128, 200}, {130, 232}, {158, 236}, {176, 222}, 30, 4), 14);
  Ghost(layer, b, base, 50);
  Mark(layer, Both(Grow(Poly({{80, 102}, {80, 72}, {104, 94}}), 2)), Both(ear), Hsv(330, 0.3f, 1.0f), 6,
       0.8f);
  Rng rng(21);
  for (int i = 0; i < 16; ++i) {
    V2 c{rng.Range(70, 186), rng.Range(100, 228)};
    // Keeps stars off the face: (100, 150) is skipped and (100, 200) is kept. Size and rotation
    // are drawn only for stars that stay, so changing this region also changes the later ones.
    if (c.y < 184 && std::fabs(c.x - 128) < 50) continue;
    Mark(layer, Star(c, 4, rng.Range(4, 7), 1.6f, rng.Range(0, 45)), b, kWhite, 3, 0.9f);
  }
  Gloss(layer, b, {96, 110}, {16, 22}, 35, 0.65f);
  Eyes(layer, {102, 144}, 15, {EyeKind::Star, Hsv(200, 0.8f, 0.95f)});
  CatMouth(layer, {128, 170}, 8);
  Blush(layer, {80, 166}, {11, 6});
  Blush(layer, {176, 166}, {11, 6});
  FillSolid(layer, Grow(Star({128, 104}, 4, 9, 3), 0.5f), Hsv(48, 0.7f, 1.0f));
  EtherealAura(cv, layer.img, Hsv(295, 0.7f, 1.0f), Hsv(320, 0.3f, 1.0f));
  Motes(cv, 101, 9, {128, 136}, 96, 118, base);
}

// Ethereal 2: the golden seraph: three pairs of wings, a halo with a crown of stars, a brow gem.
void Ethereal2(const Canvas& cv) {
  Col base = Hsv(40, 0.72f, 1.0f);
  Img layerPixels(cv.img.w, cv.img.h);
  Canvas layer = cv.On(layerPixels);
  // Sun-like rays behind.
  for (int i = 0; i < 16; ++i) {
    // Sixteen rays, 22.5 degrees apart. Each is a thin triangle that is 10 degrees wide at radius
    // 40, with tips alternating between radius 124 and 104.
    float a = i * 22.5f + 11;
    FillOpt o;
    o.feather = 6;
    FillSolid(layer,
              Poly({V2{128, 126} + Polar(a - 5, 40), V2{128, 126} + Polar(a, i % 2 ? 104.0f : 124.0f),
                    V2{128, 126} + Polar(a + 5, 40)}),
              WithA(Hsv(46, 0.55f, 1.0f), 0.4f), o);
  }
  Shape halo = Ring(Circle({128, 116}, 84), 6);
  FillSolid(layer, Grow(halo, 2), WithA(Hsv(44, 0.8f, 1.0f), 0.7f));
  Fill(layer, halo, Lit(Hsv(48, 0.7f, 1.0f), 4));
  // Three pairs of wings: high, middle, low.
  Ghost(layer, Both(FeatherFan({100, 128}, 206, 236, 4, 100, 12, 6)), Hsv(24, 0.6f, 1.0f), 10);
  Ghost(layer, Both(FeatherFan({100, 150}, 170, 200, 4, 98, 12, 5)), Hsv(46, 0.6f, 1.0f), 10);
  Ghost(layer, Both(FeatherFan({102, 170}, 140, 164, 3, 72, 11, 6)), Hsv(16, 0.55f, 1.0f), 10);
  Shape ear = Grow(Poly({{74, 110}, {78, 62}, {112, 94}}), 6);
  Shape head = Union(Blend(Ellipse({128, 146}, {64, 58}), Ellipse({128, 192}, {48, 34}), 20), Both(ear));
  Shape b = Blend(head, Tube({128, 200}, {126, 230}, {98, 238}, {80, 226}, 28, 4), 14);
  Ghost(layer, b, base, 50);
  Mark(layer, Ellipse({128, 156}, {40, 36}), b, Lighten(base, 0.75f), 30, 0.5f);
  Part(layer, Grow(Poly({{128, 98}, {138, 108}, {128, 120}, {118, 108}}), 2), Hsv(330, 0.75f, 1.0f), 8, 2.5f);
  Gloss(layer, b, {98, 112}, {14, 20}, 35, 0.7f);
  Eyes(layer, {104, 146}, 15, {EyeKind::Star, Hsv(200, 0.85f, 0.9f)});
  Smile(layer, {128, 170}, 9, 4);
  Blush(layer, {82, 166}, {10, 6});
  Blush(layer, {174, 166}, {10, 6});
  for (int i = 0; i < 5; ++i) {
    // Five stars from -150 to -30 degrees in steps of 30. Centre (128, 116) and radius 84 repeat
    // those of the halo ring, so they must change together. The middle star, at (128, 32), is the
    // larger one.
    V2 c = V2{128, 116} + Polar(-150.0f + i * 30, 84);
    Part(layer, Grow(Star(c, 5, i == 2 ? 17.0f : 12.0f, i == 2 ? 7.5f : 5.0f), 1), Hsv(48, 0.8f, 1.0f), 6,
         2.4f);
  }
  EtherealAura(cv, layer.img, Hsv(40, 0.85f, 1.0f), Hsv(50, 0.25f, 1.0f));
  Motes(cv, 102, 10, {128, 136}, 100, 120, base);
}

// Rises linearly from 0.56 at stage 0 to 1 at stage 17; stage 8 gets about 0.77. The divisor is
// the last stage index, so a longer stage list needs a new one, or later creatures would exceed
// their design size.
float StageScale(int k) {
  return 0.56f + 0.44f * static_cast<float>(k) / 17.0f;
}

// Creatures stand on the foot point (128, 240) of their canvas, whatever their scale.
Img CreatureCanvas(void (*draw)(const Canvas&), float scale) {
  Img im(256, 256);
  // The offset cancels the scaling at (128, 240). With scale 0.56 it is (56.32, 105.6), so feet at
  // y = 232 land near 235.5, close to the same ground line at every stage. Drawing goes into im
  // through the canvas, which is why im can be returned afterwards.
  draw(Canvas{im, {{128 - 128 * scale, 240 - 240 * scale}, scale}, 3.4f});
  return im;
}

// Ethereal stages float: they scale around the centre, with a finer outline.
Img EtherealCanvas(void (*draw)(const Canvas&), float scale) {
  Img im(256, 256);
  // Here the fixed point is the canvas centre: with scale 0.86 the offset is 17.92 on both axes,
  // and 128 maps back to 128.
  draw(Canvas{im, {{128 - 128 * scale, 128 - 128 * scale}, scale}, 2.6f});
  return im;
}

}  // namespace

void AddCreatures(Assets& a) {
  using Draw = void (*)(const Canvas&);
  // The position in this list is the stage number, which sets the file name, the caption and the
  // scale. Inserting or moving an entry renumbers everything behind it.
  const std::vector<std::pair<Draw, std::string>> stages = {
      {Pux00, "mint drop with a sprout"},
      {Pux01, "yellow puff chick"},
      {Pux02, "pink long-eared bunny"},
      {Pux03, "sky-blue kitten"},
      {Pux04, "orange fox"},
      {Pux05, "violet bat pup"},
      {Pux06, "green frog"},
      {Pux07, "red spotted ladybird"},
      {Pux08, "cobalt penguin with a scarf"},
      {Pux09, "magenta baby dragon"},
      {Pux10, "aqua axolotl"},
      {Pux11, "golden lion cub"},
      {Pux12, "indigo owl"},
      {Pux13, "lilac unicorn with a rainbow mane"},
      {Pux14, "emerald winged dragon"},
      {Pux15, "teal crowned whale"},
      {Pux16, "crimson phoenix"},
      {Pux17, "violet king with crown, cape and golden wings"},
  };
  for (size_t k = 0; k < stages.size(); ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "pux_%02zu.png", k);
    // The pointer and the scale are copied into the lambda, which is stored in the asset list and
    // can run after this function has returned and its local vector is gone. Nothing is painted
    // here.
    Draw d = stages[k].first;
    float s = StageScale(static_cast<int>(k));
    a.push_back({name, 256, 256, "Pux stage " + std::to_string(k) + ": " + stages[k].second,
                 [d, s] { return CreatureCanvas(d, s); }});
  }
  const std::vector<std::pair<Draw, std::string>> ethereal = {
      {Ethereal0, "cyan flame wisp"},
      {Ethereal1, "rose celestial cat with a halo"},
      {Ethereal2, "golden seraph with three pairs of wings"},
  };
  for (size_t k = 0; k < ethereal.size(); ++k) {
    Draw d = ethereal[k].first;
    // Ethereal scales are 0.86, 0.91 and 0.96, set separately from StageScale. They stay below 1,
    // which leaves some margin for halo and motes.
    float s = 0.86f + 0.05f * k;
    a.push_back(
        {"ethereal_" + std::to_string(k) + ".png", 256, 256,
         "Ethereal stage " + std::to_string(k) + ": " + ethereal[k].second + " (glowing, translucent)",
         [d, s] { return EtherealCanvas(d, s); }});
  }
}

}  // namespace sprites
