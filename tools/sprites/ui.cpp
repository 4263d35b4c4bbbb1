// [UI] currency and button icons, panels, buttons, bars, discovery card.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "sprites.h"

namespace sprites {
namespace {

// Icons sit on 128 × 128 canvases with a few pixels of margin; ink outlines like the creatures.

Shape Sector(V2 c, float r, float a0, float a1) {
  // The fan starts at the centre and then follows the arc, so the polygon closes along the two
  // straight sides of the wedge.
  std::vector<V2> v{c};
  // One step covers about 4 degrees, with at least two steps for narrow wedges. A 45 degree wedge
  // gives 45 / 4 = 11 steps, so 12 arc points plus the centre. Both end angles are included, which
  // lets neighbouring wedges meet on the same edge.
  int steps = std::max(2, static_cast<int>((a1 - a0) / 4));
  for (int i = 0; i <= steps; ++i) v.push_back(c + Polar(a0 + (a1 - a0) * i / steps, r));
  return Poly(v);
}

void IconCoin(const Canvas& cv) {
  Coin(cv, {64, 64}, 52);
}
void IconCookie(const Canvas& cv) {
  Cookie(cv, {64, 66}, 54);
}

void IconDiamond(const Canvas& cv) {
  Col gem = Hsv(192, 0.75f, 1.0f);
  std::vector<V2> out{{30, 26}, {98, 26}, {120, 50}, {64, 116}, {8, 50}};
  Shape d = Grow(Poly(out), 2);
  // The ink goes down first and 4 px larger than the gem. The fill on top hides its middle and
  // leaves only the rim visible, so these two calls can't be swapped.
  FillSolid(cv, Grow(d, 4), InkOf(gem));
  Fill(cv, d, Lit(gem, 14, 0.8f));
  // Facets: lighter table, darker pavilion sides.
  Fill(cv, Poly({{30, 26}, {98, 26}, {84, 50}, {44, 50}}), Solid(WithA(Lighten(gem, 0.55f), 0.9f)));
  // The three lower facets share the corners at y 50 and the bottom point 64,116, so they meet
  // without gaps. They are translucent and let the lit base colour through. Moving a corner means
  // changing the outline, the facets and the edge list below together.
  Fill(cv, Poly({{8, 50}, {44, 50}, {64, 116}}), Solid(WithA(Scale(gem, 0.82f), 0.8f)));
  Fill(cv, Poly({{84, 50}, {120, 50}, {64, 116}}), Solid(WithA(Scale(gem, 0.68f), 0.85f)));
  Fill(cv, Poly({{44, 50}, {84, 50}, {64, 116}}), Solid(WithA(Lighten(gem, 0.15f), 0.6f)));
  // Each pair is one facet edge drawn as a thin ink line. Several run right up to the silhouette,
  // so the clip to the gem keeps their round ends off the outline.
  for (auto [a, b] : std::vector<std::pair<V2, V2>>{{{8, 50}, {120, 50}},
                                                    {{44, 50}, {64, 116}},
                                                    {{84, 50}, {64, 116}},
                                                    {{30, 26}, {44, 50}},
                                                    {{98, 26}, {84, 50}},
                                                    {{64, 26}, {44, 50}},
                                                    {{64, 26}, {84, 50}}})
    FillSolid(cv, Capsule(a, b, 1.1f), WithA(InkOf(gem), 0.45f), {0, &d});
  Sparkle(cv, {36, 36}, 12);
}

void IconTicket(const Canvas& cv) {
  Col t = Hsv(18, 0.78f, 1.0f);
  // One tilt in degrees turns the whole ticket. Parts away from the centre have their offset
  // passed through Rot with this angle, otherwise they would drift off the body when the tilt
  // changes.
  const float ang = -14;
  V2 c{64, 66};
  Shape body = RBox(c, {56, 34}, 7, ang);
  // The notch centres lie 56 px from the middle, exactly on the short edges, so half of each
  // circle bites into the ticket. Cutting before the ink is drawn makes the outline follow the
  // notches.
  body = Minus(body, Union({Circle(c + Rot({-56, 0}, ang), 10), Circle(c + Rot({56, 0}, ang), 10)}));
  FillSolid(cv, Grow(body, 4), InkOf(t));
  Fill(cv, body, Lit(t, 14));
  Shape inner = RBox(c, {38, 24}, 5, ang);
  FillSolid(cv, Ring(inner, 2.4f), WithA(Lighten(t, 0.7f), 0.9f), {0, &body});
  // Seven dots run from -24 to 24 in steps of 8 along the ticket's own axis. At offset 30 they
  // fall between the inner frame, which ends at 24, and the ticket's edge at 34.
  for (int i = -3; i <= 3; ++i)
    FillSolid(cv, Circle(c + Rot({i * 8.0f, 30}, ang), 1.6f), WithA(Lighten(t, 0.7f), 0.8f), {0, &body});
  Part(cv, Grow(Star(c, 5, 17, 7, -90 + ang), 1), Hsv(50, 0.8f, 1.0f), 6, 2.5f);
  Gloss(cv, body, c + V2{-26, -20}, {20, 6}, ang, 0.45f);
}

void IconSkipper(const Canvas& cv) {
  Col v = Hsv(265, 0.65f, 0.9f);
  Shape badge = Circle({64, 64}, 52);
  FillSolid(cv, Grow(badge, 4), InkOf(v));
  Fill(cv, badge, Lit(v, 30));
  FillSolid(cv, Ring(Circle({64, 64}, 44), 3), WithA(Lighten(v, 0.5f), 0.7f));
  // The triangles start at x 40 and 66, while the first one's tip reaches 68. The second is drawn
  // later, so its ink outline crosses that tip and keeps the two apart.
  for (int i = 0; i < 2; ++i) {
    float x = 40.0f + i * 26;
    Shape tri = Grow(Poly({{x, 40}, {x + 28, 64}, {x, 88}}), 3);
    FillSolid(cv, Grow(tri, 3), InkOf(v));
    Fill(cv, tri, Lit(kWhite, 8, 0.2f));
  }
  Gloss(cv, badge, {42, 34}, {20, 10}, -30, 0.4f);
}

void IconShop(const Canvas& cv) {
  Col bag = Hsv(335, 0.7f, 0.95f);
  Shape handle = Ring(Ellipse({64, 40}, {24, 26}), 7);
  // The box removes everything from y 44 down and leaves an arch. The bag is painted afterwards
  // and its grown top edge sits near y 40, which hides the cut ends.
  handle = Minus(handle, RBox({64, 70}, {40, 26}, 0));
  Part(cv, handle, Hsv(45, 0.8f, 1.0f), 4, 3);
  Shape body = Grow(Poly({{26, 44}, {102, 44}, {112, 114}, {16, 114}}), 4);
  Part(cv, body, bag, 18);
  // Intersecting with the bag makes the band follow its slanted sides. The box alone, from x 4 to
  // 124, would stick out on both sides.
  Shape flap = Inter(body, RBox({64, 46}, {60, 8}, 0));
  Fill(cv, flap, Lit(Scale(bag, 0.8f), 6));
  Part(cv, Grow(Star({64, 82}, 5, 20, 9), 1.5f), Hsv(50, 0.8f, 1.0f), 8, 3);
  Gloss(cv, body, {34, 66}, {6, 18}, 10, 0.45f);
}

void IconUpgrades(const Canvas& cv) {
  Col g = Hsv(120, 0.72f, 0.82f);
  Shape arrow = Grow(Poly({{64, 10}, {112, 60}, {84, 60}, {84, 112}, {44, 112}, {44, 60}, {16, 60}}), 4);
  Part(cv, arrow, g, 20, 4.5f);
  Mark(cv, Capsule({52, 70}, {52, 104}, 3), arrow, Lighten(g, 0.5f), 4, 0.7f);
  Gloss(cv, arrow, {52, 40}, {10, 14}, 40, 0.5f);
  Sparkle(cv, {108, 94}, 12, Hsv(50, 0.6f, 1.0f));
  Sparkle(cv, {20, 96}, 8, Hsv(50, 0.6f, 1.0f));
}

// A trophy cup of one metal: the gold one is the achievements button's icon, and the three metals
// tell the achievement tiers apart.
void Cup(const Canvas& cv, Col metal) {
  // The sign loop takes only -1 and 1, placing the handles at x 26 and 102. They come before the
  // bowl so that it covers their inner halves.
  for (int s = -1; s <= 1; s += 2)
    Part(cv, Ring(Circle({64 + s * 38.0f, 44}, 15), 7), Scale(metal, 0.9f), 4, 3);
  // The circle spans y -26 to 70 and the box starts at y 14, so the intersection is a bowl with a
  // flat top and its lowest point at 70.
  Shape cup = Inter(Circle({64, 22}, 48), RBox({64, 50}, {60, 36}, 0));
  cup = Blend(cup, RBox({64, 20}, {40, 8}, 4), 4);
  // The stem begins at y 70, where the bowl ends. It is painted before the bowl, which then covers
  // the joint.
  Part(cv, Cone({64, 70}, {64, 92}, 8, 13), Scale(metal, 0.85f), 6, 3.5f);
  // The foot has a fixed colour that doesn't depend on the metal, so it looks the same on all the
  // cups.
  Part(cv, RBox({64, 104}, {32, 12}, 5), Hsv(20, 0.6f, 0.6f), 8, 3.5f);
  Part(cv, RBox({64, 104}, {16, 4}, 2), Lighten(metal, 0.2f), 3, 1.5f);
  Part(cv, cup, metal, 24, 4);
  Part(cv, Grow(Star({64, 42}, 5, 16, 7), 1), Lighten(metal, 0.5f), 6, 2.5f);
  Gloss(cv, cup, {40, 30}, {8, 16}, 15, 0.5f);
}

void IconSettings(const Canvas& cv) {
  Col g = Hsv(210, 0.35f, 0.8f);
  std::vector<Shape> teeth{Circle({64, 64}, 40)};
  // A tooth sits at radius 44 and reaches 12 px either way, from 32 to 56. Its root therefore
  // sinks 8 px into the disc of radius 40, leaving no gap where the disc curves away.
  for (int i = 0; i < 8; ++i)
    teeth.push_back(RBox(V2{64, 64} + Polar(i * 45.0f, 44), {12, 11}, 4, i * 45.0f));
  // Disc and teeth become one shape before painting, so the ink runs around the whole gear and not
  // between its teeth. The hole is cut last, from the finished union.
  Shape gear = Minus(Union(teeth), Circle({64, 64}, 17));
  Part(cv, gear, g, 16, 4.5f);
  Fill(cv, Ring(Circle({64, 64}, 26), 4), Solid(WithA(Scale(g, 0.75f), 0.8f)));
  Gloss(cv, gear, {44, 38}, {16, 8}, -30, 0.45f);
}

void IconRoulette(const Canvas& cv) {
  V2 c{64, 68};
  Shape wheel = Circle(c, 50);
  Part(cv, wheel, Hsv(44, 0.85f, 1.0f), 12, 4);
  // One hue per segment, so the array length must match the loops of eight and their 45 degree
  // steps.
  const float hues[] = {0, 48, 120, 200, 280, 330, 24, 170};
  for (int i = 0; i < 8; ++i) {
    // The wedge is deliberately larger than needed: its arc of radius 48 is made of straight
    // chords, and the circle of radius 42 trims it to a smooth edge inside the gold rim.
    Shape seg = Inter(Sector(c, 48, -90 + i * 45.0f, -90 + (i + 1) * 45.0f), Circle(c, 42));
    Fill(cv, seg, Lit(Hsv(hues[i], 0.72f, 0.98f), 30, 0.3f));
  }
  // The dividers wait until every segment is filled, since a later segment would paint over half
  // of an earlier line. Their angles repeat the segment boundaries.
  for (int i = 0; i < 8; ++i)
    FillSolid(cv, Capsule(c, c + Polar(-90 + i * 45.0f, 42), 1.4f), WithA(kWhite, 0.9f));
  // Starting at -67.5, half a segment past the top, centres a stud on each segment. Radius 46 is
  // midway between the segments' edge at 42 and the wheel's edge at 50.
  for (int i = 0; i < 8; ++i) FillSolid(cv, Circle(c + Polar(-67.5f + i * 45.0f, 46), 2.2f), kWhite);
  Part(cv, Circle(c, 10), Hsv(44, 0.85f, 1.0f), 6, 3);
  Part(cv, Grow(Poly({{54, 6}, {74, 6}, {64, 28}}), 2), Hsv(356, 0.85f, 0.95f), 6, 3);
  Gloss(cv, wheel, c + V2{-22, -24}, {18, 8}, -40, 0.35f);
}

void IconCustomization(const Canvas& cv) {
  Col wood = Hsv(34, 0.5f, 0.96f);
  Shape pal =
      Minus(Ellipse({60, 66}, {52, 44}, -10), Union(Circle({78, 92}, 11), Ellipse({106, 96}, {22, 14})));
  Part(cv, pal, wood, 20, 4);
  const V2 dots[] = {{32, 60}, {46, 40}, {70, 36}, {92, 50}, {46, 84}};
  const float hues[] = {0, 48, 120, 205, 290};
  // Dots and hues are paired by index, so both arrays need the same length as this loop.
  for (int i = 0; i < 5; ++i) Part(cv, Circle(dots[i], 9), Hsv(hues[i], 0.8f, 0.98f), 7, 2.5f);
  Part(cv, Cone({118, 14}, {82, 70}, 4, 6), Hsv(20, 0.6f, 0.7f), 3, 3);
  Part(cv, Cone({86, 64}, {74, 84}, 7, 3), Hsv(320, 0.8f, 0.95f), 4, 3);
}

void IconClose(const Canvas& cv) {
  Col red = Hsv(356, 0.8f, 0.92f);
  Shape disc = Circle({64, 64}, 52);
  Part(cv, disc, red, 30, 4.5f);
  // The strokes are joined first so that the ink surrounds the cross as a whole and doesn't cut
  // through the crossing.
  Shape x = Union(Capsule({44, 44}, {84, 84}, 9), Capsule({84, 44}, {44, 84}, 9));
  FillSolid(cv, Grow(x, 3), InkOf(red));
  Fill(cv, x, Lit(kWhite, 8, 0.1f));
  Gloss(cv, disc, {44, 36}, {18, 9}, -30, 0.45f);
}

void IconArrow(const Canvas& cv, bool right) {
  Col y = Hsv(44, 0.85f, 1.0f);
  // The points describe the left arrow. For the right one they are mirrored around x 64, which
  // moves the tip from 14 to 114. Mirroring happens before painting, so the shading is worked out
  // for the final shape.
  std::vector<V2> v{{14, 64}, {62, 16}, {62, 44}, {112, 44}, {112, 84}, {62, 84}, {62, 112}};
  if (right)
    for (V2& p : v) p = MirrorX(p, 64);
  Shape a = Grow(Poly(v), 5);
  Part(cv, a, y, 18, 4.5f);
  // The highlight isn't part of the mirrored points, so its centre is swapped by hand: 128 - 68 =
  // 60.
  Gloss(cv, a, {right ? 60.0f : 68.0f, 52}, {26, 6}, 0, 0.45f);
}

void IconVideoAd(const Canvas& cv) {
  Col b = Hsv(205, 0.75f, 0.92f);
  Shape screen = RBox({64, 62}, {54, 42}, 14);
  Part(cv, screen, b, 16, 4.5f);
  Part(cv, RBox({64, 112}, {26, 5}, 3), Scale(b, 0.7f), 4, 3);
  // The corners average to about x 63, so the play sign looks centred although its box runs from
  // 52 to 86.
  Shape tri = Grow(Poly({{52, 40}, {86, 62}, {52, 84}}), 4);
  FillSolid(cv, Grow(tri, 3), InkOf(b));
  Fill(cv, tri, Lit(kWhite, 8, 0.1f));
  Gloss(cv, screen, {34, 34}, {16, 7}, -20, 0.4f);
}

void IconLock(const Canvas& cv) {
  Col gold = Hsv(44, 0.8f, 1.0f);
  Col metal = Hsv(215, 0.15f, 0.8f);
  // Everything below y 64 is cut away to leave the arch, and the legs added next stand at 64 - 28
  // and 64 + 28, under the ends of the ellipse. The body, painted later from y 52 down, hides the
  // cut and the legs' lower ends.
  Shape shackle = Minus(Ring(Ellipse({64, 48}, {28, 32}), 11), RBox({64, 84}, {50, 20}, 0));
  shackle = Union(shackle, Union(Capsule({36, 50}, {36, 72}, 5.5f), Capsule({92, 50}, {92, 72}, 5.5f)));
  Part(cv, shackle, metal, 6, 4);
  Shape body = RBox({64, 86}, {46, 34}, 10);
  Part(cv, body, gold, 18, 4.5f);
  Shape hole = Union(Circle({64, 80}, 8), Cone({64, 82}, {64, 102}, 5, 4));
  FillSolid(cv, hole, InkOf(gold));
  Gloss(cv, body, {36, 66}, {16, 7}, -10, 0.45f);
}

void IconCheck(const Canvas& cv) {
  Col g = Hsv(125, 0.75f, 0.82f);
  // Both strokes share the point 50,96 and the same radius, which gives a rounded elbow without a
  // seam.
  Shape check = Union(Capsule({20, 66}, {50, 96}, 12), Capsule({50, 96}, {108, 32}, 12));
  Part(cv, check, g, 10, 4.5f);
  Gloss(cv, check, {78, 56}, {22, 5}, -48, 0.5f);
}

// --- 9-slice backgrounds ---
void Panel(const Canvas& cv) {
  Col face = Hsv(38, 0.1f, 1.0f);
  Col rim = Hsv(268, 0.45f, 0.62f);
  // The corner curve ends 6 + 30 = 36 px from the left and 40 px from the bottom of the canvas,
  // within the 40 px slice border. A larger radius would run into the part that gets stretched.
  Shape outer = RBox({64, 62}, {58, 56}, 30);
  SoftShadow(cv, {64, 70}, 58, 54, 0.25f);
  FillSolid(cv, Grow(outer, 2), InkOf(rim));
  Fill(cv, outer, Lit(rim, 10, 0.3f));
  Shape inner = RBox({64, 62}, {48, 46}, 22);
  FillSolid(cv, Grow(inner, 1.5f), WithA(InkOf(rim), 0.8f));
  // The gradient's ends, 16 and 108, are the top and bottom of the inner box (62 - 46 and 62 +
  // 46), so they must move with it.
  Fill(cv, inner, LinearY(Lighten(face, 0.4f), Hsv(36, 0.14f, 0.96f), 16, 108));
}
void PanelInner(const Canvas& cv) {
  // An offset of 4 plus a radius of 20 fills the 24 px slice border exactly.
  Shape s = RBox({64, 64}, {60, 60}, 20);
  Fill(cv, s, LinearY(Hsv(34, 0.18f, 0.9f), Hsv(34, 0.12f, 0.95f), 4, 124));
  FillOpt o{6, &s, Mode::Over, 1};
  FillSolid(cv, Ring(s, 8), WithA(Hsv(30, 0.4f, 0.5f), 0.25f), o);
}
void Button(const Canvas& cv, Col c) {
  // The base reaches y 78 and the face only y 70, so an 8 px strip of the darker base stays
  // visible below and gives the button its thickness. The base's lower curve starts at y 56, just
  // where the bottom 32 px slice of the 88 px canvas begins.
  Shape base = RBox({64, 44}, {60, 34}, 22);
  Shape top = RBox({64, 38}, {60, 32}, 22);
  FillSolid(cv, Grow(base, 3), InkOf(c));
  Fill(cv, base, Solid(Scale(c, 0.7f)));
  Fill(cv, top, Lit(c, 14, 0.35f));
  FillOpt o;
  o.clip = &top;
  o.feather = 3;
  FillSolid(cv, RBox({64, 22}, {50, 10}, 10), WithA(kWhite, 0.32f), o);
}
void BarBack(const Canvas& cv) {
  // An offset of 2 plus a radius of 16 makes the rounded ends fit the 18 px slice border.
  Shape s = RBox({64, 20}, {62, 17}, 16);
  FillSolid(cv, Grow(s, 1.5f), Hsv(268, 0.4f, 0.25f));
  Fill(cv, s, LinearY(Hsv(268, 0.3f, 0.28f), Hsv(268, 0.25f, 0.45f), 4, 36));
}
void BarFill(const Canvas& cv) {
  Col c = Hsv(96, 0.72f, 0.9f);
  // On the same canvas size as the background, this box is 2 px shorter at each end and 3 px lower
  // at top and bottom. Drawn over the same rectangle, it leaves a dark edge showing. Offset 4 plus
  // radius 14 again gives the 18 px border.
  Shape s = RBox({64, 20}, {60, 14}, 14);
  Fill(cv, s, Lit(c, 10, 0.3f));
  FillOpt o;
  o.clip = &s;
  o.feather = 2;
  FillSolid(cv, RBox({64, 12}, {52, 4}, 4), WithA(kWhite, 0.45f), o);
}

// The discovery card: a golden frame around a soft spotlight and a name plate.
void CardFrame(const Canvas& cv) {
  Col gold = Hsv(44, 0.85f, 1.0f);
  V2 c{192, 256};
  Shape outer = RBox(c, {180, 244}, 32);
  FillSolid(cv, Grow(outer, 3), InkOf(gold));
  Fill(cv, outer, Lit(gold, 16, 0.6f));
  Shape inner = RBox(c, {158, 222}, 22);
  FillSolid(cv, Grow(inner, 3), InkOf(gold));
  Field inf = inner.f;
  // The colour depends on the distance from 192,210, not from the card's centre: pale there and
  // full violet from 220 px outwards, for example at 192,430.
  Fill(cv, inner, [=](const Px& p) {
    float r = Len(p.q - V2{192, 210}) / 220.0f;
    return MixC(Hsv(200, 0.25f, 1.0f), Hsv(262, 0.6f, 0.72f), Smooth(0.0f, 1.0f, r));
  });
  // Faint rays inside the window.
  for (int i = 0; i < 12; ++i) {
    // The rays reach 320 px, far past the window's half width of 158, so the clip is what keeps
    // them off the golden frame.
    FillOpt o{8, &inner, Mode::Over, 0.16f};
    float a = i * 30.0f;
    FillSolid(cv,
              Poly({V2{192, 210} + Polar(a - 5, 10), V2{192, 210} + Polar(a, 320),
                    V2{192, 210} + Polar(a + 5, 10)}),
              kWhite, o);
  }
  // Corner gems and the name plate.
  for (int k = 0; k < 4; ++k) {
    // The low bit of k picks the column and k / 2 the row: 0 gives 32,32, 1 gives 352,32, 2 gives
    // 32,480 and 3 gives 352,480, each 32 px from two canvas edges.
    V2 g{k % 2 ? 352.0f : 32.0f, k / 2 ? 480.0f : 32.0f};
    Part(cv, Grow(Star(g, 4, 18, 8, -90), 2), Lighten(gold, 0.3f), 8, 3);
    Part(cv, Circle(g, 7), Hsv(330, 0.8f, 0.95f), 5, 2);
  }
  Shape plate = RBox({192, 420}, {140, 40}, 18);
  Part(cv, plate, Hsv(268, 0.6f, 0.7f), 16, 4);
  FillSolid(cv, Ring(RBox({192, 420}, {130, 31}, 12), 2.5f), WithA(Lighten(gold, 0.2f), 0.9f));
  // Subtracting the window leaves just the 22 px frame as the shape to be glossed.
  Gloss(cv, Minus(outer, inner), {80, 22}, {70, 8}, -3, 0.45f);
}
void CardBack(const Canvas& cv) {
  Col back = Hsv(262, 0.62f, 0.72f);
  Col gold = Hsv(44, 0.85f, 1.0f);
  V2 c{192, 256};
  // Both boxes repeat the sizes and radii used in CardFrame, so the two sides of the card share a
  // silhouette. Change them in both places.
  Shape outer = RBox(c, {180, 244}, 32);
  FillSolid(cv, Grow(outer, 3), InkOf(gold));
  Fill(cv, outer, Lit(gold, 16, 0.6f));
  Shape inner = RBox(c, {158, 222}, 22);
  FillSolid(cv, Grow(inner, 3), InkOf(gold));
  Fill(cv, inner, Lit(back, 60, 0.2f));
  Rng rng(77);
  for (int i = 0; i < 40; ++i) {
    // Star centres stay 6 px inside the window, but a star's radius can reach 8, so the clip below
    // is needed to keep the points off the frame.
    V2 p{rng.Range(40, 344), rng.Range(40, 472)};
    FillSolid(cv, Star(p, 4, rng.Range(3, 8), 1.4f, rng.Range(0, 45)), WithA(kWhite, rng.Range(0.3f, 0.8f)),
              {0, &inner});
  }
  // The box removes the lower left quarter of the ring, leaving the hook of a question mark. The
  // stem starts at y 262, the bottom of the circle (210 + 52), and its radius of 15 is half the
  // ring's width of 30.
  Shape q = Union(
      Minus(Minus(Ring(Circle({192, 210}, 52), 30), RBox({150, 250}, {44, 40}, 0)), Circle({-999, 0}, 1)),
      Capsule({192, 262}, {192, 292}, 15));
  q = Union(q, Circle({192, 342}, 18));
  Part(cv, q, gold, 12, 5);
  Gloss(cv, Minus(outer, inner), {80, 22}, {70, 8}, -3, 0.45f);
}

}  // namespace

// The drawing functions use fixed coordinates, so the sizes given here belong to them: icons are
// built around 64,64 on 128 × 128, bars around y 20 on a height of 40, cards around 192,256 on 384
// × 512. The border widths in the descriptions likewise depend on the corner radii in the code
// above.
void AddInterface(Assets& a) {
  AddFlat(a, "icon_coin.png", 128, 128, "currency icon: coins", IconCoin);
  AddFlat(a, "icon_diamond.png", 128, 128, "currency icon: diamonds", IconDiamond);
  AddFlat(a, "icon_ticket.png", 128, 128, "currency icon: tickets", IconTicket);
  AddFlat(a, "icon_cookie.png", 128, 128, "currency icon: cookies", IconCookie);
  AddFlat(a, "icon_skipper.png", 128, 128, "currency icon: skippers (skip an ad)", IconSkipper);
  AddFlat(a, "icon_shop.png", 128, 128, "button icon: shop", IconShop);
  AddFlat(a, "icon_upgrades.png", 128, 128, "button icon: upgrades", IconUpgrades);
  // This picture serves as both the button icon and the third tier's cup, so only bronze and
  // silver get files of their own.
  AddFlat(a, "icon_achievements.png", 128, 128, "button icon: achievements; the gold cup of a third tier",
          [](const Canvas& cv) { Cup(cv, Hsv(44, 0.85f, 1.0f)); });
  AddFlat(a, "cup_bronze.png", 128, 128, "bronze cup of a first achievement tier",
          [](const Canvas& cv) { Cup(cv, Hsv(22, 0.74f, 0.74f)); });
  AddFlat(a, "cup_silver.png", 128, 128, "silver cup of a second achievement tier",
          [](const Canvas& cv) { Cup(cv, Hsv(214, 0.12f, 0.86f)); });
  AddFlat(a, "icon_settings.png", 128, 128, "button icon: settings", IconSettings);
  AddFlat(a, "icon_roulette.png", 128, 128, "button icon: daily reward wheel", IconRoulette);
  AddFlat(a, "icon_customization.png", 128, 128, "button icon: customization", IconCustomization);
  AddFlat(a, "icon_close.png", 128, 128, "button icon: close a window", IconClose);
  // The lambda fixes the direction, because the drawing function passed here takes nothing but the
  // canvas.
  AddFlat(a, "icon_arrow_left.png", 128, 128, "button icon: previous / left",
          [](const Canvas& cv) { IconArrow(cv, false); });
  AddFlat(a, "icon_arrow_right.png", 128, 128, "button icon: next / right",
          [](const Canvas& cv) { IconArrow(cv, true); });
  AddFlat(a, "icon_video_ad.png", 128, 128, "button icon: watch a video ad (play)", IconVideoAd);
  AddFlat(a, "icon_lock.png", 128, 128, "locked item / area", IconLock);
  AddFlat(a, "icon_check.png", 128, 128, "done / claimed / confirm", IconCheck);
  AddFlat(a, "panel.png", 128, 128, "window background; 9-slice border 40 px on every side", Panel);
  AddFlat(a, "panel_inner.png", 128, 128, "inset area inside a window (lists, rows); 9-slice border 24 px",
          PanelInner);
  const std::vector<std::pair<std::string, Col>> buttons = {
      {"green", Hsv(110, 0.72f, 0.85f)}, {"blue", Hsv(205, 0.75f, 0.92f)},  {"orange", Hsv(32, 0.85f, 1.0f)},
      {"red", Hsv(356, 0.78f, 0.92f)},   {"purple", Hsv(272, 0.6f, 0.85f)}, {"grey", Hsv(220, 0.1f, 0.72f)}};
  for (const auto& [name, col] : buttons) {
    // The copy gives the lambda an ordinary variable to capture, which a structured binding is not
    // before C++20. Capturing by value also frees it from the loop and the local list.
    Col c = col;
    // The name goes into both the file name and the description, so renaming an entry renames its
    // picture. Only grey gets the extra wording: "button background (grey, disabled)".
    AddFlat(a, "button_" + name + ".png", 128, 88,
            "button background (" + name + (name == "grey" ? ", disabled" : "") +
                "); 9-slice border 32 px on every side",
            [c](const Canvas& cv) { Button(cv, c); });
  }
  AddFlat(a, "progress_bar_bg.png", 128, 40, "progress bar background; 9-slice border 18 px on every side",
          BarBack);
  AddFlat(a, "progress_bar_fill.png", 128, 40,
          "progress bar fill (same inset as the background); 9-slice border 18 px", BarFill);
  // The positions quoted here repeat the spotlight centre and the plate centre in CardFrame and
  // need updating along with them.
  AddFlat(a, "card_frame.png", 384, 512,
          "discovery card: frame, spotlight window (Pux at about 192,210) and name plate (about 192,420)",
          CardFrame);
  AddFlat(a, "card_back.png", 384, 512, "discovery card still hidden (back side)", CardBack);
}

}  // namespace sprites
