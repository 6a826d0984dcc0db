// The diagnostic log: a handful of lines for whoever runs the program, never
// shown to the player. Lines go to stderr unless a sink is installed (the
// headless driver copies them into its trace).
#pragma once

#include <functional>
#include <string>

namespace eng {

using LogSink = std::function<void(const std::string& line)>;

void Log(const std::string& line);
// printf-style formatting, for lines that carry numbers or paths.
void Logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installs a sink for every following line and returns the one it replaces;
// an empty sink restores stderr.
LogSink SetLogSink(LogSink sink);

}  // namespace eng
