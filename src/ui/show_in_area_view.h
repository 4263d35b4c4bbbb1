#pragma once
// Shows its target only while the camera watches one view (the ethereal bar belongs to the
// ethereal view), following every move of the camera.
#include "host/event.h"
#include "host/scene.h"

class ShowInAreaView : public host::Component {
 public:
  int area = 0;  // the view: an area's index, or the ethereal view's (the number of areas)
  host::GameObject* target = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(int watched);
  host::EventToken _token = 0;
};
