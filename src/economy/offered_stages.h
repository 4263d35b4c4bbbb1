#pragma once
// The shop offers the stages already passed: a row shows while its stage is below the highest stage
// discovered (the first stage's row always shows), and the rows follow each new discovery.
#include <vector>

#include "host/event.h"
#include "host/scene.h"

class OfferedStages : public host::Component {
 public:
  std::vector<host::GameObject*> rows;  // index = stage

  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  host::EventToken token_ = 0;
};
