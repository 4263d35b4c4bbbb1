#include "ui/play_pooled_particle.h"

#include "host/log.h"

void PlayPooledParticle::OnEnable() {
  if (!pSys) pSys = gameObject()->GetComponent<host::ParticleSystem>();
  if (!pSys) {
    host::Log::Error("PlayPooledParticle on " + gameObject()->name + ": no particle system to play");
    return;
  }
  pSys->Play();
  StartRoutine(ReleaseWhenDone());
}

void PlayPooledParticle::OnDisable() {
  if (pSys) pSys->Stop();
}

host::Routine PlayPooledParticle::ReleaseWhenDone() {
  do {
    co_await host::Wait::NextFrame();
  } while (pSys->isPlaying());
  Release();
}

void PlayPooledParticle::Release() {
  if (myPool) {
    myPool->Release(gameObject());
    return;
  }
  // Without a pool there is nobody to hand it to: put it away so it does not linger on screen.
  host::Log::Error("PlayPooledParticle on " + gameObject()->name + ": no pool to return to");
  gameObject()->SetActive(false);
}
