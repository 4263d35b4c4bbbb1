/*
 * Turns the JSON files of the content folder into one checked Content. LoadContent reads the four
 * basic texts and passes them to ParseContent, which runs one reader function per file, then adds
 * the sounds, the economy and the progression, which need the folder itself. Each reader function
 * puts its values through a ContentReader that remembers a failure, so a function can go on
 * calling it and report once at its end. The limits have to be read before the stages and the
 * world, whose ranges and list lengths come from them.
 */
#include "scene/content.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "core/game_manager.h"
#include "scene/content_reader.h"
#include "scene/economy_content.h"
#include "scene/progression_content.h"

namespace scene {
namespace {

using json = nlohmann::json;

// Given to BoundBy around checks whose range comes from another file, so that a message about
// stages.json or world.json also says where the limit was set. It has to be cleared with an empty
// text afterwards, or later, unrelated errors would carry the same note.
std::string AreasBound(const Content& c) {
  return "numberOfAreas is " + std::to_string(c.numberOfAreas) + " in content/limits.json";
}

bool ReadLimits(const std::string& text, Content& c, std::string& error) {
  ContentReader r("limits.json");
  json root;
  if (r.Parse(text, root)) {
    r.Int(root, "puxLimitPerArea", "puxLimitPerArea", c.puxLimitPerArea, 1, 1000);
    r.Int(root, "numberOfAreas", "numberOfAreas", c.numberOfAreas, 1, 16);
    r.Int(root, "powerBoxMaxQuantity", "powerBoxMaxQuantity", c.powerBoxMaxQuantity, 1, 1000);
    // The layer is used as a shift count for a mask (1 << interactablesLayer in build_powers.cpp),
    // so it has to stay within the 32 bits of an int.
    r.Int(root, "interactablesLayer", "interactablesLayer", c.interactablesLayer, 0, 31);
  }
  error = r.error();
  return r.ok();
}

bool ReadStages(const std::string& text, Content& c, std::string& error) {
  ContentReader r("stages.json");
  json root;
  if (r.Parse(text, root)) {
    // The lower bound of 1 matters: the stage loop divides by puxPerArea to find each stage's home
    // area.
    r.Int(root, "puxPerArea", "puxPerArea", c.puxPerArea, 1, GameManager::MAX_PUX_EVOLUTIONS);
    r.Float(root, "pixelsPerUnit", "pixelsPerUnit", c.pixelsPerUnit, 1.0f, 10000.0f);
    r.Float(root, "breathingFactor", "breathingFactor", c.breathingFactor, 0.5f, 2.0f);
    if (const json* stages = r.Objects(root, "stages", "stages", 1, GameManager::MAX_PUX_EVOLUTIONS)) {
      c.stages.clear();
      for (size_t i = 0; i < stages->size() && r.ok(); ++i) {
        const json& s = (*stages)[i];
        const std::string f = Index("stages", i);
        StageContent stage;
        r.Text(s, "name", f + ".name", stage.name, true);
        r.Text(s, "description", f + ".description", stage.description, false);
        r.AssetPath(s, "sprite", f + ".sprite", stage.sprite);
        r.Int(s, "world", f + ".world", stage.world, 0, 0);  // only world 0 is built
        r.BoundBy(AreasBound(c));
        r.Int(s, "area", f + ".area", stage.area, 0, c.numberOfAreas - 1);
        r.BoundBy("");
        // Stages fill the areas in order, puxPerArea at a time. With 6 per area, stages 0 to 5
        // live in area 0 and stage 7 in 7 / 6 = 1. As the area must also be below numberOfAreas, 3
        // areas allow at most 18 stages: stage 18 would need area 3, which the range check above
        // refuses.
        const int home = static_cast<int>(i) / c.puxPerArea;
        if (r.ok() && stage.area != home)
          r.Fail(f + ".area", "stage " + std::to_string(i) + " lives in area " + std::to_string(home) +
                                  " (puxPerArea " + std::to_string(c.puxPerArea) + "), not " +
                                  std::to_string(stage.area));
        // After a failure this may add a half-read stage; that does no harm, because the loop then
        // stops and ParseContent drops the whole Content.
        c.stages.push_back(stage);
      }
    }
    if (const json* ethereal = r.Objects(root, "etherealStages", "etherealStages", 0, 16)) {
      c.etherealStages.clear();
      for (size_t i = 0; i < ethereal->size() && r.ok(); ++i) {
        const json& s = (*ethereal)[i];
        const std::string f = Index("etherealStages", i);
        EtherealStageContent stage;
        r.Text(s, "name", f + ".name", stage.name, true);
        r.Text(s, "description", f + ".description", stage.description, false);
        r.AssetPath(s, "sprite", f + ".sprite", stage.sprite);
        c.etherealStages.push_back(stage);
      }
    }
  }
  error = r.error();
  return r.ok();
}

// Needs c.numberOfAreas from ReadLimits: it fixes the exact number of areas and camera targets in
// every world, not just an upper bound.
bool ReadWorld(const std::string& text, Content& c, std::string& error) {
  ContentReader r("world.json");
  json root;
  if (r.Parse(text, root)) {
    r.Float(root, "moveSpeed", "moveSpeed", c.moveSpeed, 0.01f, 1000.0f);
    if (const json* worlds = r.Objects(root, "worlds", "worlds", 1, 8)) {
      c.worlds.clear();
      for (size_t w = 0; w < worlds->size() && r.ok(); ++w) {
        const json& wj = (*worlds)[w];
        const std::string f = Index("worlds", w);
        WorldContent world;
        const size_t areas = static_cast<size_t>(c.numberOfAreas);
        r.BoundBy(AreasBound(c));
        const json* list = r.Objects(wj, "areas", f + ".areas", areas, areas);
        r.BoundBy("");
        if (list) {
          for (size_t a = 0; a < list->size() && r.ok(); ++a) {
            const std::string af = Index(f + ".areas", a);
            AreaContent area;
            r.Vec3((*list)[a], "center", af + ".center", area.center);
            r.Vec3((*list)[a], "size", af + ".size", area.size);
            if (r.ok() && (area.size.x <= 0.0f || area.size.y < 0.0f || area.size.z <= 0.0f))
              r.Fail(af + ".size", "expected a positive width and depth and a height of 0 or more");
            r.AssetPath((*list)[a], "ground", af + ".ground", area.ground, false);
            r.AssetPath((*list)[a], "edge", af + ".edge", area.edge, false);
            r.AssetPath((*list)[a], "meadow", af + ".meadow", area.meadow, false);
            // The colours are optional: a missing key leaves the default from content.h in place,
            // and that passes the range check. The check looks at each of the three parts, so one
            // part outside 0 to 1 is enough to refuse the colour.
            for (const auto& [tint, key] :
                 {std::pair<host::Vector3*, const char*>{&area.edgeTint, "edgeTint"},
                  {&area.meadowTint, "meadowTint"},
                  {&area.skyTop, "skyTop"},
                  {&area.skyHorizon, "skyHorizon"},
                  {&area.farHills, "farHills"},
                  {&area.nearHills, "nearHills"},
                  {&area.farLand, "farLand"},
                  {&area.nearLand, "nearLand"}}) {
              const std::string field = af + "." + key;
              r.Vec3((*list)[a], key, field, *tint, false);
              if (r.ok() && (glm::any(glm::lessThan(*tint, host::Vector3(0.0f))) ||
                             glm::any(glm::greaterThan(*tint, host::Vector3(1.0f)))))
                r.Fail(field, "expected three numbers from 0 to 1");
            }
            // Done after all three paths are read, since it needs the final ground. If the ground
            // is empty as well, the rim and the land stay without a picture.
            if (area.edge.empty()) area.edge = area.ground;
            if (area.meadow.empty()) area.meadow = area.ground;
            world.areas.push_back(area);
          }
        }
        r.Vec3(wj, "etherealPoint", f + ".etherealPoint", world.etherealPoint);
        r.AssetPath(wj, "etherealGround", f + ".etherealGround", world.etherealGround, false);
        r.Float(wj, "etherealGroundSize", f + ".etherealGroundSize", world.etherealGroundSize, 0.1f, 100.0f,
                false);
        // One view per area plus the ethereal view.
        r.BoundBy(AreasBound(c));
        // With 3 areas there must be exactly 4 targets, the ethereal view being the one at index
        // 3. A list of 3 fails with "expected from 4 to 4 entries, found 3" followed by the note
        // on numberOfAreas.
        list = r.Objects(wj, "cameraTargets", f + ".cameraTargets", areas + 1, areas + 1);
        r.BoundBy("");
        if (list) {
          for (size_t a = 0; a < list->size() && r.ok(); ++a) {
            const std::string tf = Index(f + ".cameraTargets", a);
            CameraTargetContent target;
            r.Vec3((*list)[a], "position", tf + ".position", target.position);
            r.Vec3((*list)[a], "rotation", tf + ".rotation", target.rotation);
            r.Float((*list)[a], "fov", tf + ".fov", target.fov, 1.0f, 179.0f);
            world.cameraTargets.push_back(target);
          }
        }
        c.worlds.push_back(world);
      }
    }
  }
  error = r.error();
  return r.ok();
}

bool ReadPools(const std::string& text, Content& c, std::string& error) {
  ContentReader r("pools.json");
  json root;
  if (r.Parse(text, root)) {
    r.Float(root, "startYPoint", "startYPoint", c.startYPoint, -1000.0f, 1000.0f);
    // A pool size of 0 is allowed here and for the props below; only negative sizes and those
    // above 1000 are refused.
    r.Int(root, "stagePoolSize", "stagePoolSize", c.stagePoolSize, 0, 1000);
    r.Int(root, "etherealPoolSize", "etherealPoolSize", c.etherealPoolSize, 0, 1000);
    // One pool per prop index in use.
    if (const json* props = r.Objects(root, "props", "props", 8, 8)) {
      c.props.clear();
      for (size_t i = 0; i < props->size() && r.ok(); ++i) {
        const std::string f = Index("props", i);
        PropPoolContent prop;
        r.Text((*props)[i], "name", f + ".name", prop.name, true);
        r.Int((*props)[i], "maxPooledObjects", f + ".maxPooledObjects", prop.maxPooledObjects, 0, 1000);
        c.props.push_back(prop);
      }
    }
  }
  error = r.error();
  return r.ok();
}

}  // namespace

// A variable that is set but empty counts as not set, so the source tree's folder is used.
std::string ContentDir() {
  if (const char* dir = std::getenv("PUX_CONTENT_DIR"); dir && *dir) return dir;
  return PUX_SOURCE_DIR "/content";
}

bool ParseContent(const std::string& stagesJson, const std::string& worldJson, const std::string& limitsJson,
                  const std::string& poolsJson, Content& out, std::string& error) {
  // Everything is read into a fresh Content and moved to out only when all four texts pass, so a
  // failure leaves out as it was. Success replaces out as a whole, which also resets its sounds,
  // economy and progression.
  Content c;
  // Limits first: the other files are checked against them.
  if (!ReadLimits(limitsJson, c, error) || !ReadStages(stagesJson, c, error) ||
      !ReadWorld(worldJson, c, error) || !ReadPools(poolsJson, c, error))
    return false;
  out = std::move(c);
  return true;
}

// Use out only when this returns true: the basic values are already stored in it when the sounds,
// economy or progression are loaded, so a late failure leaves it partly filled.
bool LoadContent(const std::string& folder, Content& out, std::string& error) {
  // The order of the names sets the index in texts, and the call of ParseContent below relies on
  // it: 0 stages, 1 world, 2 limits, 3 pools.
  const char* names[] = {"stages.json", "world.json", "limits.json", "pools.json"};
  std::string texts[4];
  for (int i = 0; i < 4; ++i)
    if (!ReadContentFile(folder, names[i], texts[i], error)) return false;
  // Has to come before the three loads below, because it overwrites all of out and would wipe what
  // they had stored.
  if (!ParseContent(texts[0], texts[1], texts[2], texts[3], out, error)) return false;
  // The sound table names its own file and field in the log.
  if (!ScriptableSoundFont::Load(folder + "/sounds.json", out.soundFont)) {
    error = "content/sounds.json: cannot be used (the log names the field)";
    return false;
  }
  // The economy is checked against the number of stages, so it too must wait for ParseContent. It
  // is attached to out only once it has loaded, and the progression is handled the same way.
  auto economy = std::make_shared<EconomyContent>();
  if (!LoadEconomyContent(folder, static_cast<int>(out.stages.size()), *economy, error)) return false;
  out.economy = std::move(economy);
  auto progression = std::make_shared<ProgressionContent>();
  if (!LoadProgressionContent(folder, *progression, error)) return false;
  out.progression = std::move(progression);
  return true;
}

}  // namespace scene
