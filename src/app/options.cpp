/*
 * Turns the game's argument list into an Options value in one pass from left to right, then tests
 * combinations that can only be judged once the whole list is read. The first problem met ends the
 * parse with a message in error and an empty result. A second step takes the finished Options and
 * tries its output paths on disk, so it has to follow a successful parse.
 */
#include "app/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "players/player.h"

namespace app {

const char* Usage() {
  return "usage: nightwatch [--headless] [--seed N] [--size WxH] [--lang en|ru] [--data DIR] [--assets DIR]\n"
         "                  [--script FILE] [--trace FILE] [--shots DIR] [--fps N] [--max-seconds S] "
         "[--no-draw]\n"
         "                  [--player careful|careful:survival|reckless|reckless:forest]\n"
         "                  [--record FILE] [--replay FILE] [--fullscreen]\n";
}

namespace {
// Writes out only on success. strtoll stops at the first character it cannot use, so "60x" leaves
// end on the x and fails. A number too large for long long comes back clamped to the type's limit,
// which the range test then refuses for the narrow ranges used below.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end || v < lo || v > hi) return false;
  out = v;
  return true;
}
}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  // Needed because Options cannot tell an explicit --fps 60 from the default 60.
  std::vector<std::string> given;  // the options named, without their values
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    given.push_back(a);
    // Advances the loop's own index, so the value is not read again as an option; a still refers
    // to the option's name for the message.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--no-draw") {
      o.draw = false;
    } else if (a == "--player") {
      if (!value(o.player)) return std::nullopt;
      // Made only to test the name and dropped at once; o.player keeps the text.
      if (!players::MakePlayer(o.player, error)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      unsigned long long s = std::strtoull(v.c_str(), &end, 10);
      // An empty value would otherwise pass as 0, and strtoull accepts a minus sign, turning -1
      // into 18446744073709551615.
      if (v.empty() || *end || v[0] == '-') {
        error = "--seed takes a non-negative integer";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      auto x = v.find('x');
      long long w = 0, h = 0;
      // "1280x720" splits at index 4 into 1280 and 720. A second x stays in the height part, where
      // ParseInt refuses it.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), 16, 8192, w) ||
          !ParseInt(v.substr(x + 1), 16, 8192, h)) {
        error = "--size takes WxH, for example 1280x720";
        return std::nullopt;
      }
      o.width = int(w);
      o.height = int(h);
      o.sizeGiven = true;
    } else if (a == "--lang") {
      if (!value(o.lang)) return std::nullopt;
      if (o.lang != "en" && o.lang != "ru") {
        error = "--lang takes en or ru";
        return std::nullopt;
      }
    } else if (a == "--data") {
      if (!value(o.data)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assets)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--trace") {
      if (!value(o.trace)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.record)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(o.replay)) return std::nullopt;
    } else if (a == "--shots") {
      if (!value(o.shots)) return std::nullopt;
    } else if (a == "--fps") {
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, 1, 1000, n)) {
        error = "--fps takes an integer from 1 to 1000";
        return std::nullopt;
      }
      o.fps = int(n);
    } else if (a == "--max-seconds") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      double s = std::strtod(v.c_str(), &end);
      // Written as !(s >= 0) rather than s < 0 so that "nan", which strtod accepts, is refused
      // too.
      if (v.empty() || *end || !(s >= 0)) {
        error = "--max-seconds takes a non-negative number";
        return std::nullopt;
      }
      o.maxSeconds = s;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  // Tested after the loop so that the order of the arguments does not matter.
  if ((!o.record.empty() || !o.replay.empty()) && !o.headless) {
    error = "--record and --replay need --headless";
    return std::nullopt;
  }
  if (!o.replay.empty()) {
    // A replay brings its own seed, screen, language, frame time and
    // preferences; it never writes into a preference folder.
    for (const std::string& a : given)
      if (a == "--seed" || a == "--size" || a == "--lang" || a == "--fps" || a == "--data" ||
          a == "--script" || a == "--record" || a == "--player") {
        error = a + " cannot go with --replay (the replay file holds the run's settings)";
        return std::nullopt;
      }
  }
  return o;
}

// Stops at the first failure, but has effects on disk: a missing trace or replay file is left
// behind empty, and missing folders are created.
bool CheckOutputs(const Options& o, std::string& error) {
  namespace fs = std::filesystem;
  if (!o.trace.empty()) {
    // Opened for appending, so nothing is lost here; the driver starts it afresh.
    std::FILE* f = std::fopen(o.trace.c_str(), "ab");
    if (!f) {
      error = "cannot write the trace " + o.trace + ": " + std::strerror(errno);
      return false;
    }
    std::fclose(f);
  }
  if (!o.record.empty()) {
    std::FILE* f = std::fopen(o.record.c_str(), "ab");
    if (!f) {
      error = "cannot write the replay " + o.record + ": " + std::strerror(errno);
      return false;
    }
    std::fclose(f);
  }
  if (!o.shots.empty()) {
    std::error_code ec;
    fs::create_directories(o.shots, ec);
    // is_directory runs only if creation succeeded, and sets ec anew. With ec clear here, the path
    // is something other than a folder.
    if (ec || !fs::is_directory(o.shots, ec)) {
      error =
          "cannot use " + o.shots + " as the folder of shots" + (ec ? ": " + ec.message() : ": not a folder");
      return false;
    }
  }
  return true;
}

}  // namespace app
