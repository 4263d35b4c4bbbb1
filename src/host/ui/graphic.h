#pragma once
// Something drawn on a canvas, and a raycast target for the event system.
#include "host/math.h"
#include "host/scene.h"
#include "host/ui/painter.h"
#include "host/ui/rect_transform.h"

namespace host::ui {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // Set by a Selectable (pressed or disabled tint); multiplies color when drawn.
  Color tint = Color::White();

  RectTransform* rectTransform() const { return rectTransform_; }
  // alpha: the combined opacity of the canvas groups above.
  virtual void Draw(UiPainter& painter, float alpha) = 0;
  // The picture Draw shows, if any: the first frame decodes those still to decode together.
  virtual const Texture* Picture() const { return nullptr; }
  // Whether a screen point hits this graphic (its rectangle by default).
  virtual bool Raycast(Vector2 screenPoint) const;
  // Whether drawing it at alpha leaves nothing drawn before it visible within screen (an opaque
  // plain rectangle over all of it); false unless the graphic can tell.
  virtual bool Hides(const Rect& /*screen*/, float /*alpha*/) const { return false; }

  Color drawColor(float alpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
  }

 protected:
  void Awake() override;

 private:
  RectTransform* rectTransform_ = nullptr;
};

// Appends the two triangles of a quad (corners bl, tl, tr, br as RectTransform::ScreenCorners gives).
void AppendQuad(std::vector<UiVertex>& out, const std::array<Vector2, 4>& corners, Color color,
                Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});

}  // namespace host::ui
