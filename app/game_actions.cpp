/*
 * Carries out a script's commands on the running game and answers each with an empty string when
 * it worked, or with the reason when it did not. Clicks search the scene by object name,
 * screenshots go through the renderer, and dumps are passed on to WriteDump.
 */
#include "game_actions.h"

#include "host/platform.h"
#include "host/render.h"
#include "host/scene.h"
#include "host/time.h"
#include "host/ui/button.h"
#include "host/ui/event_system.h"
#include "host/ui/text_field.h"

namespace app {

std::string GameActions::Click(const std::string& name) {
  // These remember why same-named objects were passed over: the search goes on past them, and a
  // reason is picked only once no object could take the click.
  bool named = false, inactive = false, refused = false;
  for (const auto& o : scene_.objects()) {
    if (o->name != name || o->destroyed()) continue;
    named = true;
    auto* button = o->GetComponent<host::ui::Button>();
    // A text field takes the focus, as a press on it does.
    if (auto* field = o->GetComponent<host::ui::TextField>(); field && !button) {
      if (!field->isActiveAndEnabled()) {
        inactive = true;
      } else if (!field->IsInteractable()) {
        refused = true;
      } else {
        if (host::ui::EventSystem::Instance) host::ui::EventSystem::Instance->SetSelected(o.get());
        field->ActivateInputField();
        return {};
      }
      continue;
    }
    if (!button) continue;
    if (!button->isActiveAndEnabled()) {
      inactive = true;
    } else if (!button->IsInteractable()) {
      refused = true;
    } else {
      button->Press();
      return {};
    }
  }
  if (!named) return "click " + name + ": no object has that name";
  // Tested before inactive, so with one object switched off and another merely not interactable,
  // the latter is reported.
  if (refused) return "click " + name + ": the button is not interactable";
  if (inactive) return "click " + name + ": the button is not active";
  return "click " + name + ": the object has no button";
}

std::string GameActions::Screenshot(const std::string& path) {
  if (!renderer_.drawsPixels()) return "screenshot " + path + ": this run draws no pixels";
  if (platform_ && !platform_->drawsEveryFrame()) {
    // Checked before DrawNow, so that a scene which has not run a frame yet is not drawn.
    if (host::Time::frameCount == 0) return "screenshot " + path + ": no frame has been drawn yet";
    platform_->DrawNow();
  }
  if (renderer_.framesDrawn() == 0) return "screenshot " + path + ": no frame has been drawn yet";
  if (!renderer_.Screenshot(path)) return "screenshot " + path + ": cannot write the file";
  return {};
}

std::string GameActions::Dump(const std::string& path) {
  return WriteDump(path, scene_, context_);
}

}  // namespace app
