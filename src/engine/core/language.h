// The player's language as a two- or three-letter code ("en", "ru"). The
// desktop reads it from the locale environment; the web platform passes the
// browser's tag through LanguageFromLocale; --lang overrides both.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// "ru_RU.UTF-8" -> "ru", "pt-BR" -> "pt", "sr@latin" -> "sr"; "C", "POSIX",
// empty or malformed -> "en".
std::string LanguageFromLocale(std::string_view locale);

struct LocaleEnvironment {
  std::string lcAll, lcMessages, lang, language;  // LC_ALL, LC_MESSAGES, LANG, LANGUAGE
  static LocaleEnvironment FromProcess();
};

// As gettext chooses a message language: the first of LC_ALL, LC_MESSAGES and
// LANG that is set names the locale; LANGUAGE (a colon-separated list, first
// entry wins) takes precedence unless that locale is "C"/"POSIX" or unset.
std::string LanguageFromEnvironment(const LocaleEnvironment& env);
std::string DesktopLanguage();

// The --lang option; an empty code clears it.
void SetLanguageOverride(std::string_view code);
std::optional<std::string> LanguageOverride();
// The override when there is one, else the device's language.
std::string ChooseLanguage(std::string_view deviceLanguage);

}  // namespace eng
