// Captions: a short text on screen for each sound a player must hear to play
// (a knock, an alarm, a ringing telephone, the train, a bear's steps...),
// while the "captions" setting is on. The texts are a table keyed by sound
// name, "Text/captions" in the resource folder:
//   { "knock": {"en": "Knocking at a door", "ru": "Стук в дверь"}, ... }
// A sound missing from the table has no caption.
//
// The board is the overlay node carrying the Captions component; its
// children "caption_line1", "caption_line2", ... are text labels, newest at
// the bottom, and "caption_plate" is the backing sprite fitted to them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace eng {
class Sprite;
class TextMesh;
}  // namespace eng

namespace game {

class CaptionTable {
 public:
  // The table of this run, read at the first call (tests may replace it).
  static CaptionTable& Instance();
  // Entries that are not an object of strings are left out, each logged.
  static CaptionTable FromJson(std::string_view json);

  // The caption of a sound in a language ("en", "ru"), or null.
  const std::string* Text(const std::string& sound, const std::string& lang) const;

  std::map<std::string, std::map<std::string, std::string>> entries;
};

class Captions : public eng::ComponentOf<Captions> {
 public:
  static constexpr const char* kType = "Captions";
  void Load(const eng::FieldReader& r) override;
  void Awake() override;
  void Update() override;
  ~Captions() override;

  // Seconds a caption stays after its sound last started.
  float seconds = 3;
  // A play quieter than this (a sound far away) is captioned dimmer.
  static constexpr float kFaint = 0.5f;

  struct Line {
    std::string sound;
    std::string text;  // as shown, upper-cased
    double until = 0;  // world time
    bool faint = false;
  };
  std::vector<Line> lines;  // oldest first

  // A sound started at a volume factor: captioned on the live board when
  // the setting is on and the table has it.
  static void Heard(const std::string& sound, float volume);
  // The texts on screen now, oldest first.
  static std::vector<std::string> OnScreen();

 private:
  void Add(const std::string& sound, const std::string& text, bool faint);
  void Layout();
  std::vector<eng::TextMesh*> slots_;
  eng::Sprite* plate_ = nullptr;
};

}  // namespace game
