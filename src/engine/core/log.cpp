/*
 * Sends diagnostic lines to one shared sink, or to stderr while that sink is empty.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace eng {
namespace {

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void Log(const std::string& line) {
  if (const LogSink& sink = Sink()) {
    sink(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void Logf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Measuring uses up a va_list, so it gets a copy and args stays fresh for the writing pass.
  va_list measure;
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string line;
  if (length > 0) {
    // The measured length leaves out the terminating zero: "abc" measures 3 and needs 4.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    line.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  Log(line);
}

LogSink SetLogSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace eng
