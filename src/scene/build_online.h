#pragma once
// The online managers of the game scene: remote values, gift codes, analytics, version gate and
// news check. Their windows come with the interface.
#include "host/scene.h"

namespace scene {

void BuildOnline(host::Scene& scene);

}  // namespace scene
