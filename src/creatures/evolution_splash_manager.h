#pragma once
// The ceremony of a first-time stage: the music stops, a covered card rises from the place of the
// merge, the cover lifts with god rays and a sound to show the new Pux's picture, name and
// description, and then the game and its music come back. One splash at a time.
#include <array>
#include <functional>
#include <string>

#include "host/math.h"
#include "host/render.h"
#include "host/routine.h"
#include "host/scene.h"

namespace host {
class SpriteRenderer;
}
namespace host::ui {
class Text;
}
class TweenRotateInCenter;

class EvolutionSplashManager : public host::Component {
 public:
  bool evolutionInProgress = false;
  host::GameObject* parentSplash = nullptr;
  host::GameObject* cardObject = nullptr;
  host::GameObject* cardHide = nullptr;
  host::GameObject* godRays = nullptr;
  host::SpriteRenderer* fadeImg = nullptr;
  // Turns the god rays while they are shown (it spins on activation).
  TweenRotateInCenter* tweenGodrays = nullptr;
  host::SpriteRenderer* puxSprite = nullptr;
  host::ui::Text* puxNameText = nullptr;
  host::ui::Text* puxDescriptionText = nullptr;
  // What holds the name and description: hidden while the card shows its back, so the reveal is
  // not spoilt, and shown with the face.
  host::GameObject* cardTexts = nullptr;
  float lerpToFinalDuration = 4.0f;
  host::Transform* finalCardPosition = nullptr;
  host::Transform* provisionalPosition = nullptr;
  bool isMoving = false;
  host::Vector3 initialCardPosition{0.0f};
  // [0] seconds from the start to the reveal, [1] from the reveal to the end (game time).
  std::array<float, 2> waitToNextAction{2.0f, 2.5f};

  void NewEvolutionDiscovered(std::function<void()> onReveal, host::Vector3 NewCardPosition,
                              host::Sprite sprite, host::Color colour, const std::string& puxName,
                              const std::string& puxDescription);
  void PlayEvolutionCutscene(std::function<void()> onReveal);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  host::Routine CardGlide();
  host::Routine SplashSequence(std::function<void()> onReveal);

  host::RoutineHandle _glide;
};
