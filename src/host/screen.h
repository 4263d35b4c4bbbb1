#pragma once
// The screen the game draws on. Coordinates are pixels from the top-left corner, as the pointer
// reports them.
namespace host {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

struct Screen {
  static inline int width = 540;
  static inline int height = 960;
  // The part of the screen free of notches and rounded corners, from the platform (or --safe-area).
  static inline Rect safeArea{0, 0, 540, 960};
  static inline float dpi = 160.0f;

  static void SetSize(int w, int h, bool resetSafeArea = true) {
    width = w;
    height = h;
    if (resetSafeArea) safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  }
};

}  // namespace host
