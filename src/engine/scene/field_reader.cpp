/*
 * Reads typed fields from a JSON object, falling back to defaults. Lookups go through Get, which
 * treats an absent key and a null alike, while a value of the wrong type ends in Fail. Vectors and
 * colours are built on Numbers, which checks the array's length and elements.
 */
#include "engine/scene/field_reader.h"

#include <limits>

#include "engine/core/log.h"

namespace eng {

// Always throws, so callers convert the value right after a failed check without returning. File
// "a", place "b" and key "size" give "a: b/size: " and the reason.
void FieldReader::Fail(const char* key, const std::string& what) const {
  throw LoadError(file_ + ": " + place_ + "/" + key + ": " + what);
}

const nlohmann::json* FieldReader::Get(const char* key) const {
  // Anything but an object reads as if it had no fields.
  if (!j_.is_object()) return nullptr;
  auto it = j_.find(key);
  return it == j_.end() || it->is_null() ? nullptr : &*it;
}

float FieldReader::Float(const char* key, float def) const {
  auto* v = Get(key);
  if (!v) return def;
  if (!v->is_number()) Fail(key, "expected a number");
  return v->get<float>();
}

int FieldReader::Int(const char* key, int def) const {
  auto* v = Get(key);
  if (!v) return def;
  if (!v->is_number()) Fail(key, "expected an integer");
  // A number past int's range is out of range for every field; clamped
  // before the conversion, which would otherwise be undefined.
  double d = v->get<double>();
  if (d <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (d >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
  return int(d);
}

int FieldReader::IntIn(const char* key, int def, int lo, int hi) const {
  int n = Int(key, def);
  if (n >= lo && n <= hi) return n;
  // The default is held to the range as well. With 0 to 10, a 12 is logged and becomes 10 rather
  // than failing the load.
  int used = n < lo ? lo : hi;
  Log(file_ + ": " + place_ + "/" + key + ": " + std::to_string(n) + " is outside " + std::to_string(lo) +
      " to " + std::to_string(hi) + "; using " + std::to_string(used));
  return used;
}

bool FieldReader::Bool(const char* key, bool def) const {
  auto* v = Get(key);
  if (!v) return def;
  if (!v->is_boolean()) Fail(key, "expected true or false");
  return v->get<bool>();
}

std::string FieldReader::String(const char* key, const std::string& def) const {
  auto* v = Get(key);
  if (!v) return def;
  if (!v->is_string()) Fail(key, "expected a string");
  return v->get<std::string>();
}

std::vector<float> FieldReader::Numbers(const char* key, std::size_t minCount, std::size_t maxCount) const {
  auto* v = Get(key);
  std::vector<float> out;
  // Callers take an empty result to mean an absent key, which works because they ask for at least
  // two numbers: a written [] fails below.
  if (!v) return out;
  std::string want = "expected an array of " + std::to_string(minCount) +
                     (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
  if (!v->is_array() || v->size() < minCount || v->size() > maxCount) Fail(key, want);
  for (auto& e : *v) {
    if (!e.is_number()) Fail(key, want);
    out.push_back(e.get<float>());
  }
  return out;
}

Vec2 FieldReader::V2(const char* key, Vec2 def) const {
  auto n = Numbers(key, 2, 2);
  return n.empty() ? def : Vec2{n[0], n[1]};
}

Vec3 FieldReader::V3(const char* key, Vec3 def) const {
  auto n = Numbers(key, 2, 3);
  // Two numbers keep the default's z.
  return n.empty() ? def : Vec3{n[0], n[1], n.size() > 2 ? n[2] : def.z};
}

Color FieldReader::Col(const char* key, Color def) const {
  auto n = Numbers(key, 3, 4);
  // Three numbers give an alpha of 1, not the default's alpha.
  return n.empty() ? def : Color{n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

std::vector<std::string> FieldReader::Strings(const char* key) const {
  auto* v = Get(key);
  std::vector<std::string> out;
  // An absent key and an empty array look the same to the caller.
  if (!v) return out;
  if (!v->is_array()) Fail(key, "expected an array of strings");
  for (auto& e : *v) {
    if (!e.is_string()) Fail(key, "expected an array of strings");
    out.push_back(e.get<std::string>());
  }
  return out;
}

}  // namespace eng
