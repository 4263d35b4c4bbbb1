#pragma once
// A save file whose areas are all full (puxLimitPerArea each), spread over each area's stages.
#include <string>

#include "core/save_system.h"
#include "scene/content.h"

namespace bench {

inline std::string FullBoardSave(const scene::Content& c) {
  GameData data;
  data.worldData.resize(1);
  data.worldData[0].AreaData.resize(static_cast<size_t>(c.numberOfAreas));
  for (int a = 0; a < c.numberOfAreas; ++a)
    for (int i = 0; i < c.puxLimitPerArea; ++i)
      data.worldData[0].AreaData[static_cast<size_t>(a)].StoredPux.push_back(
          {nullptr, a * c.puxPerArea + i % c.puxPerArea});
  return SaveSystem::SerializeGameData(data);
}

}  // namespace bench
