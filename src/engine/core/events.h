// Notable events of a run (a scene shown, a sound started, a preference
// written), for whoever watches: the headless driver writes them to its trace.
// Without a sink they cost a test and nothing else.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

using EventSink = std::function<void(const std::string& ev, const nlohmann::json& fields)>;

void SetEventSink(EventSink sink);
bool HasEventSink();
void EmitEvent(const std::string& ev, const nlohmann::json& fields);

}  // namespace eng
