#pragma once
// The ethereal line of a world: one Pux beyond the last ordinary stage, fed by merges of two Puxes of
// that stage. Each merge adds a point of progress; a full one is replaced by the next ethereal stage;
// the last stage fills up and stays.
#include <memory>

#include "creatures/pux.h"
#include "host/event.h"
#include "host/scene.h"

namespace host::ui {
class Slider;
class Text;
}  // namespace host::ui

class EtherealPux : public Pux {
 public:
  // (current, max) after every point of progress.
  host::Event<int, int> OnEvoAdded;
  int currentEvolutions = 0;
  int maxEvolutions = 2;

  bool CanEvolve() const { return currentEvolutions >= maxEvolutions; }
  void AddEvolution();

  // Expires with this Pux, so a listener can tell whether it may still unsubscribe.
  std::weak_ptr<char> lifetime() const { return _alive; }

 private:
  std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

// The progress of an ethereal Pux as a bar and "current / max".
class EtherealPuxProgressBar : public host::Component {
 public:
  host::ui::Slider* slider = nullptr;
  EtherealPux* etherealPux = nullptr;
  host::ui::Text* text = nullptr;

  void UpdateSlider(int current, int max);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  EtherealPux* _listening = nullptr;
  std::weak_ptr<char> _listeningAlive;
  host::EventToken _token = 0;
};
