// The two localisation files: read as the game reads them, they define every
// key the logic names and no key the game adds itself; every label's key and
// every camera caption exists in both languages; the captions of sounds name
// real clips and have a text in both languages.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "validator/check_common.h"
#include "validator/checks.h"

namespace validator {

namespace {

bool IsOneOf(const std::string& key, const std::vector<std::string>& keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Numbers and other texts without a lower-case letter show as written; keys
// beginning with "num" always read as empty; an empty key is set by code.
bool ShowsAsWritten(const std::string& key) {
  return key.starts_with("num") ||
         std::none_of(key.begin(), key.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
}

bool IsKeyCharacter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_'; }

void CheckFile(const Content& c, Report& r, const std::string& language) {
  const std::string file = c.TextFile(language);
  const TextTable* t = c.Texts(language);
  if (!t) {
    r.Fail({file, "-"}, "text-file", "the game reads its texts from this file");
    return;
  }
  if (t->pieces % 2 == 0)
    r.Fail({file, "-"}, "text-format",
           "an odd number of double quotes: a stray one turns the texts after it into keys");
  if (t->tail.find_first_not_of(" \r\n") != std::string::npos)
    r.Fail({file, "-"}, "text-format", "text after the last pair is a key without a text");
  std::set<std::string> seen;
  for (const std::string& key : t->keysInOrder) {
    if (key.empty() || !std::all_of(key.begin(), key.end(), IsKeyCharacter))
      r.Fail({file, key}, "text-format",
             "not a key of lower-case letters, digits and \"_\" (a shifted pair?)");
    else if (key.starts_with("num"))
      r.Fail({file, key}, "text-format", "a key beginning with \"num\" always reads as empty text");
    if (!seen.insert(key).second) r.Fail({file, key}, "text-format", "defined twice: the later text wins");
  }
  for (const std::string& key : BuiltInTextKeys())
    if (t->Has(key))
      r.Fail({file, key}, "text-builtin", "the game adds this key itself: the file must not define it");
  for (const std::string& key : RequiredTextKeys())
    if (!t->Has(key)) r.Fail({file, key}, "text-key", "the game names this key; the file lacks it");
  if (auto it = t->items.find("hinthoney");
      it != t->items.end() && it->second.find('\n') == std::string::npos)
    r.Fail({file, "hinthoney"}, "text-key",
           "the game cuts this text before its last line feed, and it has none");
}

void CheckKeyAt(const Content& c, Report& r, const eng::Node& n, const std::string& key,
                const std::string& rule, const std::string& what) {
  if (ShowsAsWritten(key) || IsOneOf(key, BuiltInTextKeys()) || IsOneOf(key, CodeSetTextKeys())) return;
  for (const std::string& language : Languages()) {
    const TextTable* t = c.Texts(language);
    if (t && !t->Has(key))
      r.Fail(c.Where(n), rule, what + " " + Quote(key) + ", which " + c.TextFile(language) + " lacks");
  }
}

void CheckLabels(const Content& c, Report& r, const eng::Node& root) {
  Walk(root, [&](const eng::Node& n) {
    if (HasComponent(n, "TextController")) {
      CheckKeyAt(c, r, n, Resource(n), "label-key", "shows the text key");
      RequireComponents(c, r, n, {"Text", "ObjectController", "HitBox"}, Severity::Failure, "label-parts",
                        "a label shows the key its scene object holds, fitted into its hit box");
    } else if (n.Name().starts_with("label_")) {
      r.Fail(c.Where(n), "label-parts",
             "a name starting with \"label_\" makes a text label, and this node has no TextController");
    }
  });
}

}  // namespace

// The captions of sounds: a table from a clip's name to its text in every
// language, so each key is a clip of Audio/ and each entry has every language.
void CheckCaptions(const Content& c, Report& r) {
  const std::string file = "Text/captions.json";
  std::optional<std::string> text = c.ReadText(file);
  const nlohmann::json table = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!table.is_object()) {
    r.Fail({file, "-"}, "caption",
           text ? "not a JSON object from sound name to {language: text}"
                : "the game captions its sounds from this file");
    return;
  }
  for (const auto& [sound, texts] : table.items()) {
    if (!c.AssetExists("Audio/" + sound, {".ogg"}))
      r.Fail({file, sound}, "caption", "captions the sound " + Quote(sound) + ", which Audio/ lacks");
    for (const std::string& language : Languages()) {
      const bool ok = texts.is_object() && texts.contains(language) && texts[language].is_string() &&
                      !texts[language].get<std::string>().empty();
      if (!ok) r.Fail({file, sound}, "caption", "has no text in " + Quote(language));
    }
  }
}

void CheckTexts(const Content& c, Report& r) {
  for (const std::string& language : Languages()) CheckFile(c, r, language);
  CheckCaptions(c, r);
  if (c.Level()) CheckLabels(c, r, *c.Level());
  if (c.Intro()) CheckLabels(c, r, *c.Intro());
  for (const auto& [path, root] : c.Templates()) CheckLabels(c, r, *root);
  // The camera viewer's caption is the translation of the watched scene's name.
  if (const eng::Node* map = OverlayNode(c, "Map"))
    Walk(*map, [&](const eng::Node& n) {
      if (!n.Name().starts_with("camera")) return;
      std::size_t at = n.Name().rfind("camera") + 7;
      if (at <= n.Name().size())
        CheckKeyAt(c, r, n, n.Name().substr(at), "text-key", "the camera's caption is the text key");
    });
}

}  // namespace validator
