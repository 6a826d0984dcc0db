/*
 * Keeps int and float preferences in a sorted map and moves them to and from JSON text held by an
 * optional storage. Construction loads and parses that text; setters go through Write, which
 * updates the map, marks it dirty and tells the observer. Flush turns the whole map into text and
 * clears dirty_ only when the save succeeds, so a failed save is retried by a later Flush, at the
 * latest in the destructor.
 */
#include "engine/prefs/prefs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace eng {
namespace {

using nlohmann::json;

// The shortest decimal that reads back as the same float, so 0.7f is saved
// as 0.7 rather than 0.699999988079071.
double ShortestDecimal(float value) {
  char text[32];
  // 0.7f already matches at 6 digits, while 16777216 needs 8. Nine digits identify every float, so
  // the fallback needs no check.
  for (int digits = 6; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) return std::strtod(text, nullptr);
  }
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

// Reads the saved object; an empty string names what is wrong with it.
std::string Parse(const std::string& text, std::map<std::string, PrefValue, std::less<>>& out) {
  // An empty result means success. On failure the map may be partly filled, so the caller must
  // discard it.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return "not valid JSON";
  if (!doc.is_object()) return "not a JSON object";
  for (const auto& [key, value] : doc.items()) {
    // The parser types non-negative integers as unsigned and negative ones as signed, hence two
    // range checks. An integer outside int falls through and is kept as a float: 3000000000
    // becomes 3e9f.
    if (value.is_number_unsigned()) {
      if (value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}) {
        out[key] = static_cast<int>(value.get<std::uint64_t>());
        continue;
      }
    } else if (value.is_number_integer()) {
      auto n = value.get<std::int64_t>();
      if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
        out[key] = static_cast<int>(n);
        continue;
      }
    }
    if (!value.is_number()) return "the value of \"" + key + "\" is not a number";
    auto f = static_cast<float>(value.get<double>());
    if (!std::isfinite(f)) return "the value of \"" + key + "\" is out of range";
    out[key] = f;
  }
  return {};
}

}  // namespace

Prefs::Prefs(std::unique_ptr<PrefsStorage> storage) : storage_(std::move(storage)) { Load(); }

Prefs::~Prefs() { Flush(); }

void Prefs::Load() {
  if (!storage_) return;
  std::optional<std::string> text = storage_->Load();
  if (!text) return;
  // Parsing into a local map keeps values_ empty when a later entry turns out bad.
  std::map<std::string, PrefValue, std::less<>> loaded;
  std::string problem = Parse(*text, loaded);
  if (problem.empty()) {
    values_ = std::move(loaded);
    return;
  }
  // Must come before any Save, which would overwrite the text that did not parse.
  std::string kept = storage_->SetAside();
  Log("prefs: " + storage_->Name() + " is unusable (" + problem + ")" +
      (kept.empty() ? "; left in place, nothing will be saved" : "; kept as " + kept) + "; using defaults");
}

bool Prefs::HasKey(const std::string& key) const { return values_.contains(key); }

int Prefs::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const int* i = std::get_if<int>(&it->second)) return *i;
  float f = std::get<float>(it->second);
  // The range test is on doubles: float(INT_MAX) rounds up past INT_MAX.
  double d = f;
  // 2.0f gives 2, but 2.5f and 2147483648.0f give the default.
  if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    return def;
  return static_cast<int>(d);
}

float Prefs::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  // Ints beyond 2^24 may round here: 16777217 reads as 16777216. GetNumber returns them exactly.
  return static_cast<float>(std::get<int>(it->second));
}

std::optional<double> Prefs::GetNumber(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const int* i = std::get_if<int>(&it->second)) return *i;
  return std::get<float>(it->second);
}

void Prefs::SetInt(const std::string& key, int value, bool flushNow) { Write(key, value, flushNow); }

void Prefs::SetFloat(const std::string& key, float value, bool flushNow) {
  if (!std::isfinite(value)) {
    Logf("prefs: dropped a write of a non-finite value to \"%s\"", key.c_str());
    return;
  }
  Write(key, value, flushNow);
}

void Prefs::Write(const std::string& key, PrefValue value, bool flushNow) {
  auto [it, inserted] = values_.try_emplace(key, value);
  // Variants holding different types compare unequal, so replacing int 1 with 1.0f also counts as
  // a change.
  if (!inserted && it->second != value) {
    it->second = value;
    dirty_ = true;
  }
  dirty_ = dirty_ || inserted;
  // Runs before the flush, so the observer hears of a write even if saving it fails.
  if (observer_) observer_(key, value);
  if (flushNow) Flush();
}

std::string Prefs::ToJson() const {
  json doc = json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      doc[key] = *i;
    } else {
      // Stored as a double, 2.0f is written as 2.0 and so loads as a float again.
      doc[key] = ShortestDecimal(std::get<float>(value));
    }
  }
  return doc.dump(2) + "\n";
}

bool Prefs::Flush() {
  if (!dirty_) return true;
  if (!storage_) {
    // With nowhere to save, the changes count as flushed.
    dirty_ = false;
    return true;
  }
  if (storage_->Save(ToJson())) {
    dirty_ = false;
    saveFailureLogged_ = false;
    return true;
  }
  // One line per run of failures: a full disk must not flood the log.
  if (!saveFailureLogged_) {
    Log("prefs: cannot save " + storage_->Name() + ": " + storage_->LastError() + "; values kept in memory");
    saveFailureLogged_ = true;
  }
  return false;
}

}  // namespace eng
