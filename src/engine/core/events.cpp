/*
 * Keeps one process-wide sink, which EmitEvent calls directly; events sent while it is empty are
 * dropped.
 */
#include "engine/core/events.h"

namespace eng {

namespace {
EventSink& Sink() {
  static EventSink sink;
  return sink;
}
}  // namespace

void SetEventSink(EventSink sink) { Sink() = std::move(sink); }
bool HasEventSink() { return bool(Sink()); }
void EmitEvent(const std::string& ev, const nlohmann::json& fields) {
  if (Sink()) Sink()(ev, fields);
}

}  // namespace eng
