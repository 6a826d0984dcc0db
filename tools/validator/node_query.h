// Searches over loaded node trees, matching names the way the game does
// (exact, contained, prefix; depth-first, the start node included), and
// read access to the fields of game components, which load as inert data.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"

namespace validator {

enum class Match { Exact, Contains, Prefix };

bool NameMatches(std::string_view name, Match match, std::string_view pattern);
inline bool Contains(std::string_view s, std::string_view word) {
  return s.find(word) != std::string_view::npos;
}

// Depth-first, parents before children, the start node first.
void Walk(const eng::Node& root, const std::function<void(const eng::Node&)>& visit);
std::vector<const eng::Node*> FindAll(const eng::Node& root, Match match, std::string_view pattern);
const eng::Node* FindFirst(const eng::Node& root, Match match, std::string_view pattern);

bool HasComponent(const eng::Node& node, const std::string& type);
// The fields of a component that loaded as data (every game component).
const nlohmann::json* InertFields(const eng::Node& node, const std::string& type);
// A scene object's `resource` (a picture path, or a label's text key); "" without one.
std::string Resource(const eng::Node& node);

bool IsBelow(const eng::Node& node, const eng::Node& ancestor);  // strictly below
// The side that holds a node, as the game finds it: the nearest "back" among
// the node and its ancestors, else the nearest "front"; null for neither.
const eng::Node* SideOf(const eng::Node& node);
// The nearest scene (a node with a SceneController) among the node and its ancestors.
const eng::Node* SceneOf(const eng::Node& node);
bool ActiveInHierarchy(const eng::Node& node);

// The target of a door: the text that starts five characters after the last
// "door" in the name ("door_room_1" leads to "room_1").
std::string DoorTarget(std::string_view name);

// Glob-like name patterns of the rule tables: '*' is any text, '#' one or more digits.
bool PatternMatches(std::string_view name, std::string_view pattern);

}  // namespace validator
