#pragma once
// Frame clock. The frame loop writes it; game code reads it.
namespace host {

struct Time {
  // Real frame time × timeScale.
  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  // Game time: the sum of deltaTime. Kept in double inside so long sessions stay exact.
  static inline double timeAsDouble = 0.0;
  static inline float time = 0.0f;
  static inline double unscaledTime = 0.0;
  static inline double realtimeSinceStartup = 0.0;
  static inline float timeScale = 1.0f;
  static inline int frameCount = 0;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    timeAsDouble = unscaledTime = realtimeSinceStartup = 0.0;
    time = 0.0f;
    timeScale = 1.0f;
    frameCount = 0;
  }

  // Called by the frame loop at the start of each frame.
  static void Advance(float realDelta) {
    unscaledDeltaTime = realDelta;
    deltaTime = realDelta * (timeScale < 0.0f ? 0.0f : timeScale);
    timeAsDouble += deltaTime;
    time = static_cast<float>(timeAsDouble);
    unscaledTime += realDelta;
    realtimeSinceStartup += realDelta;
    ++frameCount;
  }
};

}  // namespace host
