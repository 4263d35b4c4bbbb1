/*
 * Supplies what graphics share: a guaranteed rectangle, a hit test against it, a text width
 * estimated without fonts, and a quad split into two triangles.
 */
#include "host/ui/graphic.h"

#include <cstdint>

namespace host::ui {

float EmMeasurer::Width(std::string_view utf8, const TextStyle& style) {
  int codePoints = 0;
  // Bytes of the form 10xxxxxx continue a code point, so a two-byte é counts once.
  for (unsigned char ch : utf8)
    if ((ch & 0xC0) != 0x80) ++codePoints;
  return codePoints * style.pixelSize * 0.55f;
}

void Graphic::Awake() {
  rectTransform_ = gameObject()->GetComponent<RectTransform>();
  // Raycast uses the pointer unchecked.
  if (!rectTransform_) rectTransform_ = gameObject()->AddComponent<RectTransform>();
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  return rectTransform_->ContainsScreenPoint(screenPoint);
}

void AppendQuad(std::vector<UiVertex>& out, const std::array<Vector2, 4>& c, Color color, Vector2 uvMin,
                Vector2 uvMax) {
  // Texture v grows downwards: the bottom corners take uvMax.y.
  UiVertex bl{c[0], {uvMin.x, uvMax.y}, color}, tl{c[1], {uvMin.x, uvMin.y}, color};
  UiVertex tr{c[2], {uvMax.x, uvMin.y}, color}, br{c[3], {uvMax.x, uvMax.y}, color};
  out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

}  // namespace host::ui
