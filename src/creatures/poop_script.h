#pragma once
// The dropping a Pux leaves when it produces coins in the area on screen: a short random clip with the
// reward's sprite, then back to its pool.
#include <string>
#include <vector>

#include "host/render.h"
#include "host/scene.h"

namespace host {
class SpriteAnimator;
class SpriteRenderer;
}  // namespace host
class GenericObject;

class PoopScript : public host::Component {
 public:
  GenericObject* genericObject = nullptr;
  host::SpriteAnimator* animationComponent = nullptr;
  // The first two are the dropping animations (names of clips of animationComponent).
  std::vector<std::string> animationClips;
  host::SpriteRenderer* poopImage = nullptr;

  void PlayPoopAnimation(host::Sprite poopSprite);
  void Release();

  void Update() override;
  void OnDisable() override;

 private:
  // Watched every frame rather than by a routine, so a dropping shown costs no allocation.
  bool releaseWhenClipEnds_ = false;
  bool ClipEnded() const;
};
