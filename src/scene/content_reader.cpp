/*
 * Reads typed values out of parsed JSON and checks them, keeping the first error as a text that
 * names file and field. The typed readers fetch their value through Get, which returns nothing
 * once an error is stored, so a caller can make a row of calls and test ok() at the end. A missing
 * optional value is no error and leaves the caller's variable as it was, so defaults are set
 * beforehand. The two free functions at the end build field names for lists and load a file's
 * text.
 */
#include "scene/content_reader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/number_text.h"
#include "host/file_text.h"

namespace scene {

ContentReader::ContentReader(const std::string& file) : file_("content/" + file) {}

// Only the first failure is kept, as later ones are often just its results. It returns false so
// that a reader can fail and return in one statement.
bool ContentReader::Fail(const std::string& field, const std::string& what) {
  if (ok()) error_ = file_ + ": " + field + ": " + what + (boundBy_.empty() ? "" : " (" + boundBy_ + ")");
  return false;
}

bool ContentReader::Parse(const std::string& text, json& root) {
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

// A null result means an earlier error, a missing required key, which is recorded here, or a
// missing optional one, so callers return ok() to tell them apart. A key whose value is JSON null
// counts as present and then fails the type check. The pointer leads into obj and is good only as
// long as that lives.
const ContentReader::json* ContentReader::Get(const json& obj, const std::string& key,
                                              const std::string& field, bool required) {
  if (!ok()) return nullptr;
  auto it = obj.is_object() ? obj.find(key) : obj.end();
  if (!obj.is_object() || it == obj.end()) {
    if (required) Fail(field, "missing");
    return nullptr;
  }
  return &*it;
}

bool ContentReader::Int(const json& obj, const std::string& key, const std::string& field, int& out, int lo,
                        int hi, bool required) {
  const json* v = Get(obj, key, field, required);
  if (!v) return ok();
  // A number written with a decimal point, such as 3.0, is parsed as floating point and refused
  // here.
  if (!v->is_number_integer()) return Fail(field, "expected a whole number");
  int64_t n = v->get<int64_t>();
  // A value above the int64 maximum would wrap when read as signed: 18446744073709551615 would
  // become -1 and could pass a range that includes -1. Held at the maximum instead, it is above
  // any int hi and fails.
  if (v->is_number_unsigned() &&
      v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    n = std::numeric_limits<int64_t>::max();
  if (n < lo || n > hi)
    return Fail(field, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  out = static_cast<int>(n);
  return true;
}

bool ContentReader::Float(const json& obj, const std::string& key, const std::string& field, float& out,
                          float lo, float hi, bool required) {
  const json* v = Get(obj, key, field, required);
  if (!v) return ok();
  if (!v->is_number()) return Fail(field, "expected a number");
  const double d = v->get<double>();
  if (!std::isfinite(d) || d < lo || d > hi) {
    // A stream prints a bound of 0.01 as "0.01", where std::to_string would give "0.010000".
    std::ostringstream s;
    s << "expected a number from " << lo << " to " << hi;
    return Fail(field, s.str());
  }
  out = static_cast<float>(d);
  return true;
}

bool ContentReader::Text(const json& obj, const std::string& key, const std::string& field, std::string& out,
                         bool nonEmpty, bool required) {
  const json* v = Get(obj, key, field, required);
  if (!v) return ok();
  if (!v->is_string() || (nonEmpty && v->get<std::string>().empty()))
    return Fail(field, nonEmpty ? "expected a text that is not empty" : "expected a text");
  out = v->get<std::string>();
  return true;
}

bool ContentReader::AssetPath(const json& obj, const std::string& key, const std::string& field,
                              std::string& out, bool required) {
  // required also serves as nonEmpty: a required path must have text, while an optional one may be
  // "" to mean no picture, which ends the check here.
  if (!Text(obj, key, field, out, required, required) || out.empty()) return ok();
  // The text is searched as a whole, not split at slashes, so a name like "a..b.png" is refused
  // too.
  if (out.front() == '/' || out.find("..") != std::string::npos || out.find('\\') != std::string::npos)
    return Fail(field, "expected a path inside the assets folder");
  return true;
}

bool ContentReader::Vec3(const json& obj, const std::string& key, const std::string& field,
                         host::Vector3& out, bool required) {
  const json* v = Get(obj, key, field, required);
  if (!v) return ok();
  if (!v->is_array() || v->size() != 3) return Fail(field, "expected three numbers [x, y, z]");
  // The parts are stored one by one, so a bad third number leaves the first two already changed in
  // out.
  for (size_t i = 0; i < 3; ++i) {
    if (!(*v)[i].is_number() || !std::isfinite((*v)[i].get<double>()))
      return Fail(Index(field, i), "expected a number");
    out[static_cast<int>(i)] = (*v)[i].get<float>();
  }
  return true;
}

bool ContentReader::Numbers(const json& obj, const std::string& key, const std::string& field,
                            std::vector<float>& out, size_t minCount) {
  const json* list = nullptr;
  if (!List(obj, key, field, list, minCount)) return false;
  out.clear();
  for (size_t i = 0; i < list->size(); ++i) {
    const json& v = (*list)[i];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0)
      return Fail(Index(field, i), "expected a number of 0 or more");
    out.push_back(v.get<float>());
  }
  return true;
}

bool ContentReader::Price(const json& value, const std::string& field, std::string& out) {
  if (!ok()) return false;
  uint64_t n = 0;
  // The number is parsed only to check it, and the text itself is what gets stored. "150" passes,
  // "+150" does not, although the parse may accept the sign.
  if (!value.is_string() || !ParseUInt64(value.get<std::string>(), n) ||
      value.get<std::string>().front() == '+')
    return Fail(field, "expected a whole number as text, like \"150\"");
  out = value.get<std::string>();
  return true;
}

bool ContentReader::List(const json& obj, const std::string& key, const std::string& field, const json*& out,
                         size_t minCount) {
  out = Get(obj, key, field);
  if (!out) return false;
  if (!out->is_array() || out->size() < minCount)
    return Fail(field, "expected a list of at least " + std::to_string(minCount));
  return true;
}

// Entries are all checked to be objects here, so callers can look up keys in them directly. A null
// result is either an error or a missing optional list.
const ContentReader::json* ContentReader::Objects(const json& obj, const std::string& key,
                                                  const std::string& field, size_t minCount, size_t maxCount,
                                                  bool required) {
  const json* v = Get(obj, key, field, required);
  if (!v) return nullptr;
  if (!v->is_array()) {
    Fail(field, "expected an array");
    return nullptr;
  }
  if (v->size() < minCount || v->size() > maxCount) {
    Fail(field, "expected from " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                    " entries, found " + std::to_string(v->size()));
    return nullptr;
  }
  for (size_t i = 0; i < v->size(); ++i)
    if (!(*v)[i].is_object()) {
      Fail(Index(field, i), "expected an object");
      return nullptr;
    }
  return v;
}

// Counts from 0 and can be nested: "worlds[0].areas" with 1 gives "worlds[0].areas[1]".
std::string Index(const std::string& name, size_t i) {
  return name + "[" + std::to_string(i) + "]";
}

// The message names the real folder as well, since it need not be the one called content. On
// failure text is left alone.
bool ReadContentFile(const std::string& folder, const std::string& name, std::string& text,
                     std::string& error) {
  std::optional<std::string> read = host::ReadFileText(folder + "/" + name);
  if (!read) {
    error = "content/" + name + ": cannot be read from " + folder;
    return false;
  }
  text = std::move(*read);
  return true;
}

}  // namespace scene
