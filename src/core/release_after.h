#pragma once
// A short pooled effect (a crate's puff): goes back to its pool `seconds` of game time after each
// activation.
//
//   effect.AddComponentWith<ReleaseAfter>([](ReleaseAfter& r) { r.seconds = 0.4f; });
#include "host/routine.h"
#include "host/scene.h"

class ReleaseAfter : public host::Component {
 public:
  float seconds = 0.4f;

 protected:
  void OnEnable() override { StartRoutine(Run(seconds)); }

 private:
  host::Routine Run(float wait);
};
