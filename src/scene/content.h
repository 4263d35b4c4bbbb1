#pragma once
// The game's data, read from content/*.json at start and checked there: a bad file gives an error
// that names the file and the field.
#include <memory>
#include <string>
#include <vector>

#include "host/math.h"
#include "ui/audio_manager_ui.h"

namespace scene {

struct EconomyContent;
struct ProgressionContent;

struct StageContent {
  std::string name;
  std::string description;
  std::string sprite;  // under the assets folder
  int world = 0;
  int area = 0;
};

struct EtherealStageContent {
  std::string name;
  std::string description;
  std::string sprite;
};

struct AreaContent {
  host::Vector3 center{0.0f};
  host::Vector3 size{1.0f};
  std::string ground;  // ground picture; empty for none
  // The rim round the clearing and the land round the area, each its own picture; the ground's
  // when not given, so every area can have a look of its own.
  std::string edge;
  std::string meadow;
  // Colours the rim and the land round the area are drawn in (r, g, b from 0 to 1): the rim a little
  // darker than the clearing, the land round it a little duller.
  host::Vector3 edgeTint{0.50f, 0.66f, 0.42f};
  host::Vector3 meadowTint{0.72f, 0.84f, 0.70f};
  // The backdrop behind the area: its sky (top and at the horizon), its two rows of hills and the
  // far land under the horizon (r, g, b from 0 to 1).
  host::Vector3 skyTop{0.33f, 0.62f, 0.93f};
  host::Vector3 skyHorizon{0.80f, 0.92f, 0.98f};
  host::Vector3 farHills{0.55f, 0.75f, 0.72f};
  host::Vector3 nearHills{0.36f, 0.64f, 0.38f};
  host::Vector3 farLand{0.40f, 0.62f, 0.24f};
  host::Vector3 nearLand{0.30f, 0.52f, 0.16f};
};

struct CameraTargetContent {
  host::Vector3 position{0.0f};
  host::Vector3 rotation{0.0f};  // Euler degrees
  float fov = 60.0f;
};

struct WorldContent {
  std::vector<AreaContent> areas;  // index = area
  host::Vector3 etherealPoint{0.0f};
  // The round clearing the ethereal Pux floats over, centred on its point: the picture (empty for
  // none) and its width across, in world units.
  std::string etherealGround;
  float etherealGroundSize = 3.0f;
  std::vector<CameraTargetContent> cameraTargets;  // areas, then the ethereal view
};

struct PropPoolContent {
  std::string name;
  int maxPooledObjects = 0;
};

struct Content {
  // stages.json
  int puxPerArea = 6;
  float pixelsPerUnit = 160.0f;
  float breathingFactor = 1.1f;
  std::vector<StageContent> stages;
  std::vector<EtherealStageContent> etherealStages;
  // world.json
  float moveSpeed = 4.0f;
  std::vector<WorldContent> worlds;
  // limits.json
  int puxLimitPerArea = 12;
  int numberOfAreas = 3;
  int powerBoxMaxQuantity = 10;
  int interactablesLayer = 8;
  // pools.json
  float startYPoint = 0.0f;
  int stagePoolSize = 12;
  int etherealPoolSize = 1;
  std::vector<PropPoolContent> props;
  // sounds.json (only LoadContent reads it: it loads the clips too)
  ScriptableSoundFont soundFont;
  // economy.json, achievements.json, tutorial.json (only LoadContent reads them)
  std::shared_ptr<EconomyContent> economy;
  // progression.json (only LoadContent reads it)
  std::shared_ptr<ProgressionContent> progression;
};

// The content folder: PUX_CONTENT_DIR if set, else the source tree's content/.
std::string ContentDir();

// Reads and checks every file of the folder. On failure error says which file and field, e.g.
// "content/stages.json: stages[3].area: stage 3 lives in area 0 (puxPerArea 6), not 1".
bool LoadContent(const std::string& folder, Content& out, std::string& error);
// The same for file texts already in memory (name → text), for tests.
bool ParseContent(const std::string& stagesJson, const std::string& worldJson, const std::string& limitsJson,
                  const std::string& poolsJson, Content& out, std::string& error);

}  // namespace scene
