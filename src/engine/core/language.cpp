/*
 * Reduces locale names to short lowercase codes and answers "en" when none can be made. The
 * environment is first copied into a LocaleEnvironment, so the choice itself works on plain
 * values. The process-wide override counts in ChooseLanguage only; DesktopLanguage does not look
 * at it.
 */
#include "engine/core/language.h"

#include <cstdlib>

namespace eng {
namespace {

std::optional<std::string>& Override() {
  static std::optional<std::string> code;
  return code;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads as an empty one, as a std::string cannot be built from null.
  return value ? value : "";
}

bool IsCLocale(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
  if (IsCLocale(locale)) return "en";
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return "en";
    code += c;
  }
  // Length is checked last: "RU" gives "ru", while "english" has seven letters and gives "en".
  return code.size() == 2 || code.size() == 3 ? code : "en";
}

LocaleEnvironment LocaleEnvironment::FromProcess() {
  return {Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG"), Env("LANGUAGE")};
}

std::string LanguageFromEnvironment(const LocaleEnvironment& env) {
  const std::string& locale = !env.lcAll.empty()        ? env.lcAll
                              : !env.lcMessages.empty() ? env.lcMessages
                                                        : env.lang;
  if (IsCLocale(locale)) return "en";
  std::string_view list = env.language;
  while (!list.empty()) {
    size_t colon = list.find(':');
    std::string_view entry = list.substr(0, colon);
    // Empty entries are skipped, so ":fr:de" gives "fr".
    if (!entry.empty()) return LanguageFromLocale(entry);
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return LanguageFromLocale(locale);
}

std::string DesktopLanguage() { return LanguageFromEnvironment(LocaleEnvironment::FromProcess()); }

void SetLanguageOverride(std::string_view code) {
  if (code.empty()) {
    Override().reset();
  } else {
    // Normalised like any locale, so a malformed code forces "en" and does not clear the override.
    Override() = LanguageFromLocale(code);
  }
}

std::optional<std::string> LanguageOverride() { return Override(); }

std::string ChooseLanguage(std::string_view deviceLanguage) {
  if (Override()) return *Override();
  return LanguageFromLocale(deviceLanguage);
}

}  // namespace eng
