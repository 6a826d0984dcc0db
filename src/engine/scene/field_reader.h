// Typed access to a component's fields in scene data, with errors that name
// the file and the JSON place of the bad value.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class FieldReader {
 public:
  FieldReader(const nlohmann::json& j, std::string file, std::string place)
      : j_(j), file_(std::move(file)), place_(std::move(place)) {}

  bool Has(const char* key) const { return j_.is_object() && j_.contains(key); }
  float Float(const char* key, float def) const;
  int Int(const char* key, int def) const;
  // For a count that sizes a buffer or a loop: a value outside lo..hi is
  // logged with its place and used clamped, so the scene still loads.
  int IntIn(const char* key, int def, int lo, int hi) const;
  bool Bool(const char* key, bool def) const;
  std::string String(const char* key, const std::string& def) const;
  Vec2 V2(const char* key, Vec2 def) const;
  Vec3 V3(const char* key, Vec3 def) const;
  Color Col(const char* key, Color def) const;
  std::vector<std::string> Strings(const char* key) const;
  const nlohmann::json& Json() const { return j_; }
  [[noreturn]] void Fail(const char* key, const std::string& what) const;
  const std::string& File() const { return file_; }
  const std::string& Place() const { return place_; }

 private:
  const nlohmann::json* Get(const char* key) const;
  std::vector<float> Numbers(const char* key, std::size_t minCount, std::size_t maxCount) const;
  const nlohmann::json& j_;
  std::string file_, place_;
};

}  // namespace eng
