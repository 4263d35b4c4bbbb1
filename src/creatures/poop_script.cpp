#include "creatures/poop_script.h"

#include "core/generic_object.h"
#include "host/animator.h"
#include "host/log.h"
#include "host/random.h"
#include "host/sprite_renderer.h"

void PoopScript::PlayPoopAnimation(host::Sprite poopSprite) {
  if (poopImage) poopImage->sprite = poopSprite;
  if (!animationComponent) return;
  if (animationClips.size() < 2) {
    host::Log::Error("PoopScript: two dropping clips are needed; the dropping stays shown");
    return;
  }
  const int r = host::Random::Range(0, 2);
  animationComponent->Play(animationClips[static_cast<size_t>(r)]);
  if (ClipEnded())
    Release();
  else
    releaseWhenClipEnds_ = true;
}

bool PoopScript::ClipEnded() const {
  return !animationComponent || !animationComponent->isPlaying();
}

// The animator sits before this script on the dropping, so the clip's end is seen in the frame it
// happens.
void PoopScript::Update() {
  if (!releaseWhenClipEnds_ || !ClipEnded()) return;
  releaseWhenClipEnds_ = false;
  Release();
}

// Switched off early, the dropping is not returned later by its old clip.
void PoopScript::OnDisable() {
  releaseWhenClipEnds_ = false;
}

void PoopScript::Release() {
  if (genericObject)
    genericObject->Release();
  else
    gameObject()->SetActive(false);
}
