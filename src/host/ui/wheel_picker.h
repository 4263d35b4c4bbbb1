#pragma once
// A prize wheel: N pieces, each with a label or picture and a chance weight. Spin() draws a piece by
// weight and eases the wheel (this object's rotation about Z) to stop with that piece under the
// pointer at the top; every piece that passes the pointer ticks; the end reports the piece.
//
// Pieces are laid out clockwise from the top, piece 0 first. The wheel turns clockwise.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/event.h"
#include "host/ui/graphic.h"

namespace host::ui {

struct WheelPiece {
  std::string label;
  const Texture* icon = nullptr;
  std::string iconName;  // the icon's asset name (rewards are read from it)
  float chance = 1.0f;   // weight; pieces with weight 0 or less are never drawn
  Color color = Color::White();
};

class WheelPicker : public Graphic {
 public:
  std::vector<WheelPiece> pieces;
  float spinDuration = 4.0f;  // seconds
  int fullTurns = 5;          // whole turns before the last one
  bool useUnscaledTime = false;
  int labelFontSize = 22;
  // When set, piece i is drawn in sliceColours[i % size] instead of its own colour: a wheel whose
  // pieces change every day still alternates its colours around the rim.
  std::vector<Color> sliceColours;
  Color labelColor = Color::Black();

  // Each piece that passes the pointer, in order; the piece now under it.
  Event<int> onPieceTick;
  // The spin is over; the winning piece.
  Event<int> onSpinEnd;
  // The single spin-end callback a owner sets (replaced by assignment), called after onSpinEnd.
  std::function<void(const WheelPiece&)> spinEndCallback;

  // Draws a piece by weight and spins to it; false while spinning or when no piece can win.
  bool Spin();
  // Spins to a given piece (the caller drew it).
  bool SpinTo(int piece);
  bool isSpinning() const { return spinning_; }
  int targetPiece() const { return target_; }

  // The weighted draw: u in [0, 1]; the piece whose share of the total weight holds u. -1 when no
  // weight is positive.
  static int PickWeighted(std::span<const float> weights, float u);
  // The draw with host::Random.
  int DrawPiece() const;

  // The wheel's angle in degrees (counter-clockwise, as the transform holds it) and the piece under
  // the pointer at that angle.
  float angle() const;
  void SetAngle(float degrees);
  int PieceAtAngle(float degrees) const;
  int currentPiece() const { return PieceAtAngle(angle()); }

  void Draw(UiPainter& painter, float alpha) override;

 protected:
  void Update() override;

 private:
  long long StepIndex(float degrees) const;
  bool spinning_ = false;
  int target_ = -1;
  float startAngle_ = 0;
  float endAngle_ = 0;
  float elapsed_ = 0;
  long long lastStep_ = 0;
  std::vector<UiVertex> vertices_;
  std::vector<UiVertex> iconQuad_;
};

}  // namespace host::ui
