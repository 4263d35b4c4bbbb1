/*
 * Draws a wheel of pieces and spins it clockwise to a piece picked by weight. Spin draws the piece
 * before any motion, SpinTo works out the end angle that brings it to the top, and Update eases
 * towards that angle, ticking as pieces pass. The result is therefore fixed at the start; the
 * animation only shows it. Angles are in degrees, positive counter-clockwise, and piece i rests at
 * the top at i times the slice angle.
 */
#include "host/ui/wheel_picker.h"

#include <algorithm>
#include <cmath>

#include "host/random.h"
#include "host/time.h"

namespace host::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

// Fast at first, slow at the end: t = 0.5 already gives 0.875.
float EaseOutCubic(float t) {
  float u = 1.0f - t;
  return 1.0f - u * u * u;
}

}  // namespace

// Walks the running sum until it passes u times the total; weights of zero or less are skipped.
// For {1, 0, 3} and u = 0.25 the target is 1: the sum 1 does not exceed it, 4 does, so the result
// is 2. Returns -1 when no weight is positive.
int WheelPicker::PickWeighted(std::span<const float> weights, float u) {
  double total = 0;
  int last = -1;
  for (size_t i = 0; i < weights.size(); ++i)
    if (weights[i] > 0) total += weights[i], last = static_cast<int>(i);
  if (last < 0) return -1;
  double target = std::clamp(static_cast<double>(u), 0.0, 1.0) * total;
  double acc = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0) continue;
    acc += weights[i];
    if (target < acc) return static_cast<int>(i);
  }
  return last;  // u == 1
}

int WheelPicker::DrawPiece() const {
  std::vector<float> w;
  w.reserve(pieces.size());
  for (const WheelPiece& p : pieces) w.push_back(p.chance);
  return PickWeighted(w, Random::value());
}

// Comes back within -180 to 180, whatever angle was set.
float WheelPicker::angle() const {
  Quaternion q = transform()->localRotation;
  // The rotated x axis, seen in the screen plane.
  Vector3 x = q * Vector3(1, 0, 0);
  return glm::degrees(std::atan2(x.y, x.x));
}

void WheelPicker::SetAngle(float degrees) {
  transform()->localRotation = AngleAxis(degrees, {0, 0, 1});
}

long long WheelPicker::StepIndex(float degrees) const {
  if (pieces.empty()) return 0;
  float seg = 360.0f / static_cast<float>(pieces.size());
  // Rounds to the nearest piece centre, so steps change at slice borders. With 8 pieces (45
  // degrees each), 30 gives 1 and -30 gives -1.
  return static_cast<long long>(std::floor(degrees / seg + 0.5f));
}

int WheelPicker::PieceAtAngle(float degrees) const {
  if (pieces.empty()) return -1;
  // Turned counter-clockwise by a, the wheel brings the piece at a clockwise from its top to the top.
  long long n = static_cast<long long>(pieces.size());
  // The remainder of a negative step is negative, so n is added: step -1 of 8 becomes piece 7.
  return static_cast<int>(((StepIndex(degrees) % n) + n) % n);
}

// Returns false during a spin, or when no piece has a positive chance.
bool WheelPicker::Spin() {
  if (spinning_) return false;
  int piece = DrawPiece();
  return piece >= 0 && SpinTo(piece);
}

bool WheelPicker::SpinTo(int piece) {
  if (spinning_ || piece < 0 || piece >= static_cast<int>(pieces.size())) return false;
  float seg = 360.0f / static_cast<float>(pieces.size());
  startAngle_ = angle();
  // Clockwise means a falling angle; stop where the piece's centre meets the pointer.
  float rest = std::fmod(startAngle_ - piece * seg, 360.0f);
  // fmod keeps the sign of its first argument. With 8 pieces, start 90 and piece 3, 90 - 135 = -45
  // becomes 315; two full turns then end at 90 - 720 - 315 = -945, which is 135 modulo 360, the
  // centre of piece 3.
  if (rest < 0) rest += 360.0f;
  endAngle_ = startAngle_ - static_cast<float>(std::max(0, fullTurns)) * 360.0f - rest;
  elapsed_ = 0;
  target_ = piece;
  lastStep_ = StepIndex(startAngle_);
  spinning_ = true;
  // Without a duration the spin finishes here, so the end handlers run before SpinTo returns.
  if (spinDuration <= 0) Update();
  return true;
}

void WheelPicker::Update() {
  if (!spinning_) return;
  elapsed_ += useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  float t = spinDuration > 0 ? std::min(1.0f, elapsed_ / spinDuration) : 1.0f;
  float a = startAngle_ + (endAngle_ - startAngle_) * EaseOutCubic(t);
  // Lands on the exact end angle, free of the interpolation's rounding.
  if (t >= 1.0f) a = endAngle_;
  long long n = static_cast<long long>(pieces.size());
  // The angle only falls: every step down is one piece passing the pointer.
  for (long long s = StepIndex(a); lastStep_ > s;) {
    --lastStep_;
    onPieceTick.Invoke(static_cast<int>(((lastStep_ % n) + n) % n));
  }
  SetAngle(std::fmod(a, 360.0f));
  if (t >= 1.0f) {
    // Cleared before the handlers run, so one of them may start the next spin; won keeps this
    // result when that overwrites target_.
    spinning_ = false;
    int won = target_;
    onSpinEnd.Invoke(won);
    if (spinEndCallback && won >= 0 && won < static_cast<int>(pieces.size())) spinEndCallback(pieces[won]);
  }
}

void WheelPicker::Draw(UiPainter& painter, float alpha) {
  if (pieces.empty()) return;
  Color tintColor = drawColor(alpha);
  RectTransform* rt = rectTransform();
  Rect r = rt->rect();
  Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  float radius = std::min(r.width, r.height) * 0.5f;
  Affine2 m = rt->LocalToPixels();
  int n = static_cast<int>(pieces.size());
  float seg = 2.0f * kPi / static_cast<float>(n);
  // About 96 triangles make up the disc: 8 pieces get 12 each, and a slice never has fewer than 2.
  int steps = std::max(2, 96 / n);
  // Piece i is centred at i·seg clockwise from the top (local +Y).
  auto dirAt = [](float clockwiseFromTop) {
    return Vector2(std::sin(clockwiseFromTop), std::cos(clockwiseFromTop));
  };
  vertices_.clear();
  for (int i = 0; i < n; ++i) {
    const Color& pc =
        sliceColours.empty() ? pieces[i].color : sliceColours[static_cast<size_t>(i) % sliceColours.size()];
    Color c{pc.r * tintColor.r, pc.g * tintColor.g, pc.b * tintColor.b, pc.a * tintColor.a};
    // Starts half a slice before the centre: with 4 pieces, piece 0 spans -45 to 45 degrees.
    float a0 = (static_cast<float>(i) - 0.5f) * seg;
    for (int k = 0; k < steps; ++k) {
      float b0 = a0 + seg * k / steps, b1 = a0 + seg * (k + 1) / steps;
      vertices_.push_back({FlipY(m.Apply(centre)), {0.5f, 0.5f}, c});
      vertices_.push_back({FlipY(m.Apply(centre + dirAt(b0) * radius)), {0.5f, 0.5f}, c});
      vertices_.push_back({FlipY(m.Apply(centre + dirAt(b1) * radius)), {0.5f, 0.5f}, c});
    }
  }
  painter.DrawTriangles(nullptr, vertices_);
  // Icons and labels stay upright; they ride on their piece's centre line.
  float scale = rt->scaleFactor();
  for (int i = 0; i < n; ++i) {
    const WheelPiece& p = pieces[i];
    Vector2 along = dirAt(static_cast<float>(i) * seg);
    if (p.icon) {
      Vector2 at = FlipY(m.Apply(centre + along * radius * 0.72f));
      // The corners are offset in pixels after the transform, which keeps the icon upright, so the
      // size needs the scale factor itself.
      float half = radius * 0.16f * scale;
      std::vector<UiVertex>& q = iconQuad_;
      q.clear();
      AppendQuad(q,
                 {Vector2{at.x - half, at.y + half}, Vector2{at.x - half, at.y - half},
                  Vector2{at.x + half, at.y - half}, Vector2{at.x + half, at.y + half}},
                 {tintColor.r, tintColor.g, tintColor.b, tintColor.a});
      painter.DrawTriangles(p.icon, q);
    }
    if (!p.label.empty()) {
      TextStyle st{std::max(1, static_cast<int>(std::lround(labelFontSize * scale))), true};
      // A label moves inwards when an icon takes the outer part of the slice.
      Vector2 at = FlipY(m.Apply(centre + along * radius * (p.icon ? 0.45f : 0.62f)));
      float w = painter.Width(p.label, st), h = painter.LineHeight(st);
      // Labels fade with the wheel but do not take its tint.
      Color lc{labelColor.r, labelColor.g, labelColor.b, labelColor.a * tintColor.a};
      painter.DrawText(p.label, st, {at.x - w * 0.5f, at.y - h * 0.5f}, lc);
    }
  }
}

}  // namespace host::ui
