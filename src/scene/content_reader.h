#pragma once
// Reads the fields of one content file and checks them. The first problem is kept and names the
// file and the field, as a maintainer fixing the table needs it: "content/stages.json:
// stages[3].area: stage 3 lives in area 0 (puxPerArea 6), not 1". After a problem every read does
// nothing and reports false, so a file's reads can run one after another and be checked once.
//
//   ContentReader r("limits.json");
//   nlohmann::json root;
//   if (r.Parse(text, root)) r.Int(root, "numberOfAreas", "numberOfAreas", c.numberOfAreas, 1, 16);
//   if (!r.ok()) error = r.error();
//
// A new field is one read in the file's Read function (content.cpp or economy_content.cpp), a field
// of the Content struct it fills, and a line in the JSON file.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "host/math.h"

namespace scene {

class ContentReader {
 public:
  using json = nlohmann::json;

  // file: the name inside the content folder, like "stages.json".
  explicit ContentReader(const std::string& file);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // Keeps the first problem; always false.
  bool Fail(const std::string& field, const std::string& what);
  // The fields read until the next call take a bound from another file: a failure names it too, so
  // an author who changed that file is sent to the right place. An empty source ends it.
  void BoundBy(std::string source) { boundBy_ = std::move(source); }

  // The file's text as a JSON object.
  bool Parse(const std::string& text, json& root);
  // The value under key; null when it is missing (a problem when required) or after a problem.
  const json* Get(const json& obj, const std::string& key, const std::string& field, bool required = true);

  // Each read leaves out untouched when the field is optional and missing, and reports ok().
  bool Int(const json& obj, const std::string& key, const std::string& field, int& out, int lo, int hi,
           bool required = true);
  bool Float(const json& obj, const std::string& key, const std::string& field, float& out, float lo,
             float hi, bool required = true);
  bool Text(const json& obj, const std::string& key, const std::string& field, std::string& out,
            bool nonEmpty, bool required = true);
  // A path inside the assets folder.
  bool AssetPath(const json& obj, const std::string& key, const std::string& field, std::string& out,
                 bool required = true);
  bool Vec3(const json& obj, const std::string& key, const std::string& field, host::Vector3& out,
            bool required = true);
  // Numbers of 0 or more, at least minCount of them.
  bool Numbers(const json& obj, const std::string& key, const std::string& field, std::vector<float>& out,
               size_t minCount);
  // A price or an amount: a whole number of 0 or more as decimal text, like "150".
  bool Price(const json& value, const std::string& field, std::string& out);

  // An array of at least minCount values.
  bool List(const json& obj, const std::string& key, const std::string& field, const json*& out,
            size_t minCount);
  // An array of minCount to maxCount objects; null when missing (and required) or of the wrong shape.
  const json* Objects(const json& obj, const std::string& key, const std::string& field, size_t minCount,
                      size_t maxCount, bool required = true);

 private:
  std::string file_;
  std::string error_;
  std::string boundBy_;
};

// "name[i]", the field name of an entry of a list.
std::string Index(const std::string& name, size_t i);

// The text of a file of the content folder; on failure error names it.
bool ReadContentFile(const std::string& folder, const std::string& name, std::string& text,
                     std::string& error);

}  // namespace scene
