// The fields of game components as written in the data: the validator reads
// them as data, so it checks their kinds the way the components' loaders do,
// and refuses keys a component does not have (a misspelt "resource" would
// leave a picture or a label empty without a word).
#include "validator/check_common.h"
#include "validator/checks.h"

namespace validator {

namespace {

bool NumberArray(const nlohmann::json& v, std::size_t min, std::size_t max) {
  if (!v.is_array() || v.size() < min || v.size() > max) return false;
  for (const auto& e : v)
    if (!e.is_number()) return false;
  return true;
}

bool KindMatches(const nlohmann::json& v, FieldKind kind) {
  switch (kind) {
    case FieldKind::String:
      return v.is_string();
    case FieldKind::Bool:
      return v.is_boolean();
    case FieldKind::Number:
      return v.is_number();
    case FieldKind::Vector:
      return NumberArray(v, 2, 3);
    case FieldKind::Colour:
      return NumberArray(v, 3, 4);
  }
  return false;
}

const char* KindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::String:
      return "a string";
    case FieldKind::Bool:
      return "true or false";
    case FieldKind::Number:
      return "a number";
    case FieldKind::Vector:
      return "an array of 2 or 3 numbers";
    case FieldKind::Colour:
      return "an array of 3 or 4 numbers";
  }
  return "";
}

void CheckTree(const Content& c, Report& r, const eng::Node& root) {
  Walk(root, [&](const eng::Node& n) {
    for (const ComponentFields& component : GameComponentFields()) {
      const nlohmann::json* fields = InertFields(n, component.type);
      if (!fields || !fields->is_object()) continue;
      for (const auto& [key, value] : fields->items()) {
        if (key == "type" || value.is_null()) continue;
        const FieldRule* rule = nullptr;
        for (const FieldRule& f : component.fields)
          if (f.name == key) rule = &f;
        if (!rule)
          r.Fail(c.Where(n), "field",
                 component.type + " has no field " + Quote(key) + ": the game ignores it");
        else if (!KindMatches(value, rule->kind))
          r.Fail(
              c.Where(n), "field",
              component.type + "." + key + " must be " + KindName(rule->kind) + ": the game cannot load it");
      }
    }
  });
}

}  // namespace

void CheckFields(const Content& c, Report& r) {
  if (c.Level()) CheckTree(c, r, *c.Level());
  if (c.Intro()) CheckTree(c, r, *c.Intro());
  for (const auto& [path, root] : c.Templates()) CheckTree(c, r, *root);
}

}  // namespace validator
