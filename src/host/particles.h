#pragma once
// A small particle system: particles are emitted at the object's position (bursts, a rate over time,
// or Emit(n)), fly with gravity, fade over their life and are drawn as camera-facing sprites.
// Particles live in world space: moving the emitter does not drag the particles already out.
#include <vector>

#include "host/sprite_renderer.h"

namespace host {

class ParticleSystem : public WorldDrawable {
 public:
  struct Burst {
    float time = 0.0f;  // seconds after Play
    int count = 10;
  };

  // Shape of one particle; without a texture a soft round dot.
  Sprite sprite;
  BlendMode blend = BlendMode::Alpha;
  bool playOnAwake = false;
  bool looping = false;
  float duration = 1.0f;      // seconds of one emission cycle
  float rateOverTime = 0.0f;  // particles per second while emitting
  std::vector<Burst> bursts;  // per cycle
  int maxParticles = 256;
  // Each particle draws its lifetime, speed and size in [min, max].
  float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
  float startSpeedMin = 2.0f, startSpeedMax = 2.0f;
  float startSizeMin = 0.2f, startSizeMax = 0.2f;  // world units
  Color startColor = Color::White();
  // Colour multiplier at the end of life (blended from white over the life): the default fades out.
  Color endColor{1, 1, 1, 0};
  float endSizeFactor = 1.0f;
  // Units per second squared along world -Y, times 9.81.
  float gravityModifier = 0.0f;
  // Directions spread in a cone around the object's up axis; 180 = every direction.
  float coneAngle = 25.0f;
  bool useUnscaledTime = false;

  void Play();
  // Stops emitting; the particles out fly to the end of their life unless clear is true.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  // True from Play until Stop, or until a non-looping cycle has ended and its last particle died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  // Advances by dt seconds (Update does this with the frame's delta).
  void Simulate(float dt);

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float lifetime;
    float size;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  void Draw(Renderer& renderer, const Camera& camera, const Matrix4& viewProjection) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;      // within the cycle
  float rateDebt_ = 0.0f;  // fractional particles owed by the rate
  size_t nextBurst_ = 0;
};

}  // namespace host
