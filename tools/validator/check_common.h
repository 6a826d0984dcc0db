// Helpers shared by the checks: applying a node rule of the tables below a
// holder, and reporting missing components in one consistent wording.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "validator/content.h"
#include "validator/report.h"
#include "validator/rule_tables.h"

namespace validator {

// `a node named "window" on the back side`, `2 nodes whose names start with "label_num"`.
std::string Describe(const NodeRule& rule);
std::string Quote(const std::string& s);
std::string JoinQuoted(const std::vector<std::string>& items);

// The component types of `required` that the node lacks.
std::vector<std::string> MissingComponents(const eng::Node& node, const std::vector<std::string>& required);
// Reports the node if it lacks any of the types; returns true when it has them all.
bool RequireComponents(const Content& c, Report& r, const eng::Node& node,
                       const std::vector<std::string>& required, Severity severity, const std::string& rule,
                       const std::string& why);

// Finds what the rule asks for below holder (a scene for Front, Back and
// EachSide) and reports a shortfall at the holder, or a found node that
// lacks a component at that node.
void ApplyNodeRule(const Content& c, Report& r, const eng::Node& holder, const NodeRule& rule,
                   const std::string& defaultRule);

// A finding about something that may live in a scene nobody has authored
// yet is only a warning until every scene is authored.
Severity UnlessPlaceholders(const Content& c);

// The level file's own root, for findings about what the level lacks.
Location LevelLocation(const Content& c);

// The level's overlay root and a node found by exact name below it; null when absent.
const eng::Node* OverlayRoot(const Content& c);
const eng::Node* OverlayNode(const Content& c, const std::string& name);

}  // namespace validator
