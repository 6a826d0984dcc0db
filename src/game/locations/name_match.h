// The tests by which scenes and their nodes are told apart: a node does what
// its name says, so most decisions of the locations code are these three.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace game::names {

inline bool Has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

inline bool HasAny(std::string_view s, std::initializer_list<std::string_view> parts) {
  for (std::string_view p : parts)
    if (Has(s, p)) return true;
  return false;
}

}  // namespace game::names
