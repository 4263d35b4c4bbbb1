/*
 * Presents a newly found stage with two routines running side by side. NewEvolutionDiscovered
 * fills and places the card, then PlayEvolutionCutscene starts CardGlide for the movement and
 * SplashSequence for the timing of cover, sounds and reveal. evolutionInProgress stays set until
 * SplashSequence ends or the component is disabled, and requests made meanwhile are dropped, not
 * queued. isMoving guards the glide alone, which may end before or after the sequence.
 */
#include "creatures/evolution_splash_manager.h"

#include <algorithm>

#include "core/data_displayer.h"
#include "core/game_manager.h"
#include "core/sfx.h"
#include "core/world_camera_position.h"
#include "host/log.h"
#include "host/sprite_renderer.h"
#include "host/time.h"
#include "host/ui/text.h"
#include "ui/audio_manager_ui.h"

namespace {

void ShowObject(host::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void EvolutionSplashManager::OnEnable() {
  ShowObject(parentSplash, false);
}

void EvolutionSplashManager::OnDisable() {
  // Its routines ended with it: a splash cut short must not block every later discovery.
  _glide = {};
  isMoving = false;
  evolutionInProgress = false;
}

void EvolutionSplashManager::NewEvolutionDiscovered(std::function<void()> onReveal,
                                                    host::Vector3 NewCardPosition, host::Sprite sprite,
                                                    host::Color colour, const std::string& puxName,
                                                    const std::string& puxDescription) {
  // A request dropped here never has its onReveal called, so a caller should hide something for
  // the reveal only while no splash is running.
  if (evolutionInProgress) return;
  if (GameManager::Instance && GameManager::Instance->dataDisplayer)
    GameManager::Instance->dataDisplayer->HideAllCanvas();
  evolutionInProgress = true;
  if (puxSprite) {
    puxSprite->sprite = sprite;
    puxSprite->color = colour;
  }
  if (puxNameText) puxNameText->SetText(puxName);
  if (puxDescriptionText) puxDescriptionText->SetText(puxDescription);
  initialCardPosition = NewCardPosition;
  // A position within 0.00001 of the origin counts as none given.
  if (glm::length(NewCardPosition) < 0.00001f) {
    if (provisionalPosition) initialCardPosition = provisionalPosition->position();
  } else if (cardObject) {
    cardObject->transform()->SetPosition(NewCardPosition);
  }
  PlayEvolutionCutscene(std::move(onReveal));
  host::Log::Info("Done New Evolution");
}

void EvolutionSplashManager::PlayEvolutionCutscene(std::function<void()> onReveal) {
  // A glide still under way is kept: it reads the card's position each frame and so continues from
  // wherever the card was just placed.
  if (!isMoving) {
    isMoving = true;
    host::RoutineHandle started = StartRoutine(CardGlide());
    if (IsRunning(started)) _glide = started;
  }
  StartRoutine(SplashSequence(std::move(onReveal)));
}

host::Routine EvolutionSplashManager::CardGlide() {
  while (cardObject && finalCardPosition) {
    host::Transform* card = cardObject->transform();
    const host::Vector3 target = finalCardPosition->position();
    const host::Vector3 p = card->position();
    if (glm::distance(p, target) < 0.01f) break;
    // lerpToFinalDuration works as a rate: 4 with a frame of 0.05 s gives t = 0.2, a fifth of the
    // remaining gap. The clamp keeps a long frame from carrying the card past its target.
    const float t = std::clamp(lerpToFinalDuration * host::Time::deltaTime, 0.0f, 1.0f);
    card->SetPosition(p + (target - p) * t);
    co_await host::Wait::NextFrame();
  }
  isMoving = false;
  _glide = {};
}

host::Routine EvolutionSplashManager::SplashSequence(std::function<void()> onReveal) {
  if (AudioManagerUI* audio = AudioManagerUI::Instance) audio->StopMusic();
  host::Log::Info("empezando animacion");
  PlaySFX("newevolution");
  ShowObject(parentSplash, true);
  ShowObject(cardHide, true);
  ShowObject(cardTexts, false);
  ShowObject(godRays, false);
  // With the default waits the cover stays for 2 s and the face for 2.5 s, so a splash blocks
  // others for about 4.5 s.
  co_await host::Wait::Seconds(waitToNextAction[0]);

  host::Log::Info("Logrado, mostrando carta");
  ShowObject(godRays, true);
  ShowObject(cardHide, false);
  ShowObject(cardTexts, true);
  PlaySFX("newevolutionshow");
  if (onReveal) onReveal();
  co_await host::Wait::Seconds(waitToNextAction[1]);

  ShowObject(parentSplash, false);
  evolutionInProgress = false;
  if (GameManager::Instance && GameManager::Instance->dataDisplayer)
    GameManager::Instance->dataDisplayer->ActivateGameplayCanvas();
  if (AudioManagerUI* audio = AudioManagerUI::Instance) {
    WorldCameraPosition* view = WorldCameraPosition::instance;
    // The music follows the place being watched now, which may have changed since the splash
    // began.
    audio->PlayMusic(view ? view->worldBeingWatched : 0, view ? view->areaBeingWatched : 0, false);
  }
}
