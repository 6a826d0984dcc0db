// Searches of the scene graph by name, the pointer pick, the lens correction
// for picking, renderer measurement, and small string, number and random
// helpers shared by the whole game.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/components.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace game {

class ObjectController;

struct Utils {
  // The highlight colour of labels and texts.
  static constexpr eng::Color ycol{1, 200.0f / 255.0f, 120.0f / 255.0f, 1};
  // Closeness below which Upto snaps to its target.
  static constexpr float eps = 0.01f;

  // Depth-first pre-order from node itself; inactive nodes are searched too.
  static eng::Node* FindChild(eng::Node* node, std::string_view name);
  static eng::Node* FindChildCon(eng::Node* node, std::string_view part);
  // node itself or its nearest ancestor.
  static eng::Node* FindParent(eng::Node* node, std::string_view name);
  static eng::Node* FindParentCon(eng::Node* node, std::string_view part);
  static ObjectController* FindOC(eng::Node* node, std::string_view name);

  // The node the pointer's ray picks among pickable hit boxes, on the layer
  // named lim ("" for every layer): the best sort score wins, a later (farther)
  // hit on a tie, and a negative score never.
  static eng::Node* FindTop(const eng::World& world, const eng::Camera::Ray& ray, const std::string& lim);
  // The viewport point of the world camera that a screen viewport point shows
  // through the post effect's lens (strength Global::Lens).
  static eng::Vec2 Unproject(eng::Vec2 point);
  // The drawn size of the node's text or sprite, in the node's own units: the
  // world-aligned box with the node's own rotation taken out, divided by its
  // own local scale. Zero for a node that draws nothing.
  static eng::Vec3 CalcBounds(eng::Node& node);

  // s with every character blanked except line feeds and the first
  // occurrence of e, which stays in place. Characters, not bytes, are blanked.
  static std::string RepEx(std::string_view s, std::string_view e);
  // The digits and minus signs of s read as one integer; 0 when there are none.
  static int GetNums(std::string_view s);
  static std::string ReplaceAtIndex(std::size_t i, char c, std::string word);

  // One step of an exponential approach of a towards max, snapping when close.
  static float Upto(float a, float max, float step);
  static float RndSign();
  static bool RndBool();
};

}  // namespace game
