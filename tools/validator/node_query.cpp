/*
 * Answers questions about a node tree by walking down from a start node (Walk, FindAll, FindFirst)
 * or up through the parents (IsBelow, SideOf, SceneOf, ActiveInHierarchy). Nothing is changed or
 * owned here: returned pointers lead into the tree and hold only while it lives. Null or an empty
 * string means that nothing was found, so a caller has to test for it before use.
 */
#include "validator/node_query.h"

#include "engine/scene/component_registry.h"

namespace validator {

bool NameMatches(std::string_view name, Match match, std::string_view pattern) {
  switch (match) {
    case Match::Exact:
      return name == pattern;
    case Match::Contains:
      return Contains(name, pattern);
    case Match::Prefix:
      return name.starts_with(pattern);
  }
  return false;
}

void Walk(const eng::Node& root, const std::function<void(const eng::Node&)>& visit) {
  visit(root);
  for (const auto& child : root.Children()) Walk(*child, visit);
}

std::vector<const eng::Node*> FindAll(const eng::Node& root, Match match, std::string_view pattern) {
  std::vector<const eng::Node*> found;
  Walk(root, [&](const eng::Node& n) {
    if (NameMatches(n.Name(), match, pattern)) found.push_back(&n);
  });
  return found;
}

// Goes in the same order as Walk but stops at the first hit, so it returns what FindAll would put
// first.
const eng::Node* FindFirst(const eng::Node& root, Match match, std::string_view pattern) {
  if (NameMatches(root.Name(), match, pattern)) return &root;
  for (const auto& child : root.Children())
    if (const eng::Node* n = FindFirst(*child, match, pattern)) return n;
  return nullptr;
}

bool HasComponent(const eng::Node& node, const std::string& type) { return node.GetByType(type) != nullptr; }

// The cast skips engine components, so a type that loaded as a real component gives null here even
// though the node has it. Of two components with the same type name the first wins.
const nlohmann::json* InertFields(const eng::Node& node, const std::string& type) {
  for (const auto& c : node.Components())
    if (auto* inert = dynamic_cast<const eng::InertComponent*>(c.get()); inert && inert->typeName == type)
      return &inert->fields;
  return nullptr;
}

std::string Resource(const eng::Node& node) {
  const nlohmann::json* f = InertFields(node, "ObjectController");
  if (!f || !f->contains("resource") || !(*f)["resource"].is_string()) return "";
  return (*f)["resource"].get<std::string>();
}

bool IsBelow(const eng::Node& node, const eng::Node& ancestor) {
  for (const eng::Node* p = node.Parent(); p; p = p->Parent())
    if (p == &ancestor) return true;
  return false;
}

// Two passes, so that a "back" farther up wins over a "front" nearer to the node.
const eng::Node* SideOf(const eng::Node& node) {
  for (const eng::Node* n = &node; n; n = n->Parent())
    if (n->Name() == "back") return n;
  for (const eng::Node* n = &node; n; n = n->Parent())
    if (n->Name() == "front") return n;
  return nullptr;
}

const eng::Node* SceneOf(const eng::Node& node) {
  for (const eng::Node* n = &node; n; n = n->Parent())
    if (HasComponent(*n, "SceneController")) return n;
  return nullptr;
}

bool ActiveInHierarchy(const eng::Node& node) {
  for (const eng::Node* n = &node; n; n = n->Parent())
    if (!n->ActiveSelf()) return false;
  return true;
}

// Five is the four letters of "door" and one separator: "door_room_1" gives "room_1", while a bare
// "door" is too short (0 + 5 > 4) and gives "".
std::string DoorTarget(std::string_view name) {
  std::size_t at = name.rfind("door");
  if (at == std::string_view::npos || at + 5 > name.size()) return "";
  return std::string(name.substr(at + 5));
}

namespace {
// Tries the ways a wildcard can split the name and steps back when the rest does not fit. For
// "luk12" against "luk#2", '#' first takes both digits and leaves nothing for the 2, then takes
// one and matches. '#' needs at least one digit, whereas '*' may match nothing.
bool GlobFrom(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    for (std::size_t i = 0; i <= name.size(); ++i)
      if (GlobFrom(name.substr(i), pattern.substr(1))) return true;
    return false;
  }
  if (pattern.front() == '#') {
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    for (std::size_t i = digits; i >= 1; --i)
      if (GlobFrom(name.substr(i), pattern.substr(1))) return true;
    return false;
  }
  return !name.empty() && name.front() == pattern.front() && GlobFrom(name.substr(1), pattern.substr(1));
}
}  // namespace

bool PatternMatches(std::string_view name, std::string_view pattern) { return GlobFrom(name, pattern); }

}  // namespace validator
