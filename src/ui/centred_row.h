#pragma once
// Lays its active children out in one centred row, in child order, `spacing` canvas units apart; a
// child shown or hidden (an area opening) closes the row up at once. Children keep their widths
// (`childWidth`) while the row fits its parent less `padding` on each side, and narrow evenly when not.
//
//   row->AddComponentWith<CentredRow>([](CentredRow& r) { r.spacing = 18; r.childWidth = 236; });
#include <vector>

#include "host/scene.h"

class CentredRow : public host::Component {
 public:
  float spacing = 20.0f;
  float childWidth = 200.0f;
  float padding = 0.0f;

  void Layout();

 protected:
  void Start() override { Layout(); }
  void Update() override;

 private:
  std::vector<bool> lastActive_;
  float lastRoom_ = -1.0f;
};
