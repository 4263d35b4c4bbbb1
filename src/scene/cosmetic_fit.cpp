#include "scene/cosmetic_fit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/render.h"

namespace scene {
namespace {

constexpr uint8_t kOpaque = 128;        // alpha of half coverage and more
constexpr float kHeadRowShare = 0.25f;  // of the widest row: thinner rows above are tufts and tips
constexpr float kHatSink = 0.05f;       // of the body height: a hat sits on the head, not above it
constexpr float kHatWidth = 0.7f;       // of the head row's width a little below its top
constexpr float kHatLargest = 0.42f;    // of the body height, for wide heads and manes
constexpr float kItemLargest = 0.34f;   // of the picture's width, for the largest stages
constexpr float kHandHeight = 0.38f;    // of the body height, up from the feet
constexpr float kHandInset = 0.05f;     // of the body height, in from the body's edge
constexpr float kHandSize = 0.55f;      // of the body height

struct Rows {
  std::vector<int> left, right;  // per row, -1 when the row is empty
  std::vector<int> count;        // opaque pixels per row: two horns make a wide row, not a head
  std::vector<float> sum;        // of their x, for the row's centre
};

}  // namespace

host::Vector2 CosmeticGrip(CosmeticPlace place) {
  return place == CosmeticPlace::Head ? host::Vector2{0.5f, 10.0f / 128.0f}
                                      : host::Vector2{40.0f / 128.0f, 24.0f / 128.0f};
}

CosmeticFit FitCosmetic(const host::Texture* creature, CosmeticPlace place) {
  CosmeticFit fit;
  if (!creature || creature->width() <= 0 || creature->height() <= 0) return fit;
  const uint8_t* pixels = creature->pixels().data();  // decoded first: the size is the decoded one
  const int w = creature->width(), h = creature->height();
  Rows rows{std::vector<int>(static_cast<size_t>(h), -1), std::vector<int>(static_cast<size_t>(h), -1),
            std::vector<int>(static_cast<size_t>(h), 0), std::vector<float>(static_cast<size_t>(h), 0.0f)};
  int top = -1, bottom = -1, widest = 0;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    for (int x = 0; x < w; ++x) {
      if (row[static_cast<size_t>(x) * 4 + 3] < kOpaque) continue;
      if (rows.left[static_cast<size_t>(y)] < 0) rows.left[static_cast<size_t>(y)] = x;
      rows.right[static_cast<size_t>(y)] = x;
      ++rows.count[static_cast<size_t>(y)];
      rows.sum[static_cast<size_t>(y)] += static_cast<float>(x);
    }
    if (rows.left[static_cast<size_t>(y)] < 0) continue;
    if (top < 0) top = y;
    bottom = y;
    widest = std::max(widest, rows.count[static_cast<size_t>(y)]);
  }
  if (top < 0) return fit;
  auto width = [&](int y) {
    return rows.left[static_cast<size_t>(y)] < 0
               ? 0
               : rows.right[static_cast<size_t>(y)] - rows.left[static_cast<size_t>(y)] + 1;
  };
  int head = top;
  while (head < bottom && rows.count[static_cast<size_t>(head)] < kHeadRowShare * widest) ++head;
  const float body = static_cast<float>(bottom - head + 1);
  auto toFraction = [&](float x, float y) { return host::Vector2{x / w, 1.0f - y / h}; };
  if (place == CosmeticPlace::Head) {
    const int below = std::min(bottom, head + static_cast<int>(body * 0.12f));
    const float centre =
        rows.sum[static_cast<size_t>(head)] / static_cast<float>(rows.count[static_cast<size_t>(head)]);
    fit.anchor = toFraction(centre, head + body * kHatSink);
    fit.size = std::min(std::clamp(kHatWidth * rows.count[static_cast<size_t>(below)], 0.3f * body,
                                   kHatLargest * body),
                        kItemLargest * w) /
               w;
  } else {
    int y = std::clamp(static_cast<int>(bottom - body * kHandHeight), head, bottom);
    while (y < bottom && width(y) == 0) ++y;
    fit.anchor = toFraction(rows.right[static_cast<size_t>(y)] - body * kHandInset, static_cast<float>(y));
    fit.size = std::min(kHandSize * body, kItemLargest * w) / w;
  }
  return fit;
}

}  // namespace scene
