// Honey jars: the stock in the preference "state", shown on the phone; a jar
// put out stands on one side of a scene until a bear eats it or it is taken
// back by a tap.
#pragma once

#include "engine/scene/node.h"

namespace game::honey {

// A tap on a placed jar: it goes back into the stock.
void TakeBack(eng::Node* jar);
// The phone's jar count shows n.
void ShowCount(int n);

}  // namespace game::honey
