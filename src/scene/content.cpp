#include "scene/content.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/game_manager.h"
#include "scene/economy_content.h"
#include "scene/progression_content.h"

namespace scene {
namespace {

using json = nlohmann::json;

// Reads one file's fields; the first problem wins and names the file and the field.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  bool Fail(const std::string& field, const std::string& what) {
    if (ok()) error_ = file_ + ": " + field + ": " + what + (boundBy_.empty() ? "" : " (" + boundBy_ + ")");
    return false;
  }

  // The fields read until the next call take a bound from another file: a failure names it too, so
  // an author who changed that file is sent to the right place.
  void BoundBy(std::string source) { boundBy_ = std::move(source); }

  bool Parse(const std::string& text, json& root) {
    root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
      error_ = file_ + ": not valid JSON";
      return false;
    }
    if (!root.is_object()) {
      error_ = file_ + ": expected a JSON object";
      return false;
    }
    return true;
  }

  const json* Get(const json& obj, const std::string& key, const std::string& field, bool required) {
    if (!ok()) return nullptr;
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Fail(field, "missing");
      return nullptr;
    }
    return &*it;
  }

  void Int(const json& obj, const std::string& key, const std::string& field, int& out, int lo, int hi,
           bool required = true) {
    const json* v = Get(obj, key, field, required);
    if (!v) return;
    if (!v->is_number_integer()) {
      Fail(field, "expected a whole number");
      return;
    }
    int64_t n = v->get<int64_t>();
    if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      n = std::numeric_limits<int64_t>::max();
    if (n < lo || n > hi) {
      Fail(field, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
      return;
    }
    out = static_cast<int>(n);
  }

  void Float(const json& obj, const std::string& key, const std::string& field, float& out, float lo, float hi,
             bool required = true) {
    const json* v = Get(obj, key, field, required);
    if (!v) return;
    if (!v->is_number()) {
      Fail(field, "expected a number");
      return;
    }
    double d = v->get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
      std::ostringstream s;
      s << "expected a number from " << lo << " to " << hi;
      Fail(field, s.str());
      return;
    }
    out = static_cast<float>(d);
  }

  void Text(const json& obj, const std::string& key, const std::string& field, std::string& out, bool nonEmpty,
            bool required = true) {
    const json* v = Get(obj, key, field, required);
    if (!v) return;
    if (!v->is_string() || (nonEmpty && v->get<std::string>().empty())) {
      Fail(field, nonEmpty ? "expected a text that is not empty" : "expected a text");
      return;
    }
    out = v->get<std::string>();
  }

  // Asset paths stay inside the assets folder.
  void AssetPath(const json& obj, const std::string& key, const std::string& field, std::string& out,
                 bool required = true) {
    Text(obj, key, field, out, required, required);
    if (!ok() || out.empty()) return;
    if (out.front() == '/' || out.find("..") != std::string::npos || out.find('\\') != std::string::npos)
      Fail(field, "expected a path inside the assets folder");
  }

  void Vec3(const json& obj, const std::string& key, const std::string& field, host::Vector3& out,
            bool required = true) {
    const json* v = Get(obj, key, field, required);
    if (!v) return;
    if (!v->is_array() || v->size() != 3) {
      Fail(field, "expected three numbers [x, y, z]");
      return;
    }
    for (size_t i = 0; i < 3; ++i) {
      if (!(*v)[i].is_number() || !std::isfinite((*v)[i].get<double>())) {
        Fail(field + "[" + std::to_string(i) + "]", "expected a number");
        return;
      }
      out[static_cast<int>(i)] = (*v)[i].get<float>();
    }
  }

  // An array of objects; null when missing (and required) or of the wrong shape.
  const json* Objects(const json& obj, const std::string& key, const std::string& field, size_t minCount,
                      size_t maxCount, bool required = true) {
    const json* v = Get(obj, key, field, required);
    if (!v) return nullptr;
    if (!v->is_array()) {
      Fail(field, "expected an array");
      return nullptr;
    }
    if (v->size() < minCount || v->size() > maxCount) {
      Fail(field, "expected from " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " entries, found " +
                      std::to_string(v->size()));
      return nullptr;
    }
    for (size_t i = 0; i < v->size(); ++i)
      if (!(*v)[i].is_object()) {
        Fail(field + "[" + std::to_string(i) + "]", "expected an object");
        return nullptr;
      }
    return v;
  }

 private:
  std::string file_;
  std::string error_;
  std::string boundBy_;
};

std::string Index(const std::string& name, size_t i) { return name + "[" + std::to_string(i) + "]"; }

std::string AreasBound(const Content& c) {
  return "numberOfAreas is " + std::to_string(c.numberOfAreas) + " in content/limits.json";
}

bool ReadLimits(const std::string& text, Content& c, std::string& error) {
  Reader r("content/limits.json");
  json root;
  if (r.Parse(text, root)) {
    r.Int(root, "puxLimitPerArea", "puxLimitPerArea", c.puxLimitPerArea, 1, 1000);
    r.Int(root, "numberOfAreas", "numberOfAreas", c.numberOfAreas, 1, 16);
    r.Int(root, "powerBoxMaxQuantity", "powerBoxMaxQuantity", c.powerBoxMaxQuantity, 1, 1000);
    r.Int(root, "interactablesLayer", "interactablesLayer", c.interactablesLayer, 0, 31);
  }
  error = r.error();
  return r.ok();
}

bool ReadStages(const std::string& text, Content& c, std::string& error) {
  Reader r("content/stages.json");
  json root;
  if (r.Parse(text, root)) {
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
        const int home = static_cast<int>(i) / c.puxPerArea;
        if (r.ok() && stage.area != home)
          r.Fail(f + ".area", "stage " + std::to_string(i) + " lives in area " + std::to_string(home) + " (puxPerArea " +
                                  std::to_string(c.puxPerArea) + "), not " + std::to_string(stage.area));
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

bool ReadWorld(const std::string& text, Content& c, std::string& error) {
  Reader r("content/world.json");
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
            world.areas.push_back(area);
          }
        }
        r.Vec3(wj, "etherealPoint", f + ".etherealPoint", world.etherealPoint);
        // One view per area plus the ethereal view.
        r.BoundBy(AreasBound(c));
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
  Reader r("content/pools.json");
  json root;
  if (r.Parse(text, root)) {
    r.Float(root, "startYPoint", "startYPoint", c.startYPoint, -1000.0f, 1000.0f);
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

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

std::string ContentDir() {
  if (const char* dir = std::getenv("PUX_CONTENT_DIR"); dir && *dir) return dir;
  return PUX_SOURCE_DIR "/content";
}

bool ParseContent(const std::string& stagesJson, const std::string& worldJson, const std::string& limitsJson,
                  const std::string& poolsJson, Content& out, std::string& error) {
  Content c;
  // Limits first: the other files are checked against them.
  if (!ReadLimits(limitsJson, c, error) || !ReadStages(stagesJson, c, error) || !ReadWorld(worldJson, c, error) ||
      !ReadPools(poolsJson, c, error))
    return false;
  out = std::move(c);
  return true;
}

bool LoadContent(const std::string& folder, Content& out, std::string& error) {
  const char* names[] = {"stages.json", "world.json", "limits.json", "pools.json"};
  std::string texts[4];
  for (int i = 0; i < 4; ++i) {
    if (!ReadFile(folder + "/" + names[i], texts[i])) {
      error = std::string("content/") + names[i] + ": cannot be read from " + folder;
      return false;
    }
  }
  if (!ParseContent(texts[0], texts[1], texts[2], texts[3], out, error)) return false;
  // The sound table names its own file and field in the log.
  if (!ScriptableSoundFont::Load(folder + "/sounds.json", out.soundFont)) {
    error = "content/sounds.json: cannot be used (the log names the field)";
    return false;
  }
  auto economy = std::make_shared<EconomyContent>();
  if (!LoadEconomyContent(folder, static_cast<int>(out.stages.size()), *economy, error)) return false;
  out.economy = std::move(economy);
  auto progression = std::make_shared<ProgressionContent>();
  if (!LoadProgressionContent(folder, *progression, error)) return false;
  out.progression = std::move(progression);
  return true;
}

}  // namespace scene
