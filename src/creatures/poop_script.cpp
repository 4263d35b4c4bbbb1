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
  StartRoutine(ReleaseWhenClipEnds());
}

host::Routine PoopScript::ReleaseWhenClipEnds() {
  co_await host::Wait::Until([this] { return !animationComponent || !animationComponent->isPlaying(); });
  Release();
}

void PoopScript::Release() {
  if (genericObject)
    genericObject->Release();
  else
    gameObject()->SetActive(false);
}
