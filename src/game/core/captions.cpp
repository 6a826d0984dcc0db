/*
 * Puts captions on the overlay board for sounds that have a text in a JSON table. A sound start
 * enters through the static Heard, which finds the board through one shared pointer that Awake
 * sets and the destructor clears, looks the text up in the current language and passes it to Add.
 * Add and Update change the list of lines and then call Layout, which rewrites the labels and the
 * plate. Without an active board, with the setting off or with no text, the sound leaves no line.
 */
#include "game/core/captions.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/events.h"
#include "engine/core/log.h"
#include "engine/scene/components.h"
#include "engine/scene/node.h"
#include "engine/scene/text_mesh.h"
#include "engine/scene/world.h"
#include "engine/text/utf8.h"
#include "game/core/locale.h"
#include "game/core/pref_keys.h"
#include "game/core/utils.h"

namespace game {

namespace {

Captions*& Live() {
  static Captions* board = nullptr;
  return board;
}

// Room around the lines on the plate, in the board's units.
constexpr float kPadX = 0.3f, kPadY = 0.12f;

}  // namespace

CaptionTable CaptionTable::FromJson(std::string_view json) {
  CaptionTable table;
  // With exceptions off, malformed text yields a value that is not an object, so it ends as an
  // empty table; empty text, as from an absent resource, does so without a log line.
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) {
    if (!json.empty()) eng::Log("Text/captions: not a JSON object; no captions");
    return table;
  }
  for (const auto& [sound, texts] : j.items()) {
    bool ok = texts.is_object() && !texts.empty();
    if (ok)
      for (const auto& [lang, text] : texts.items()) ok = ok && text.is_string();
    if (!ok) {
      eng::Log("Text/captions: \"" + sound + "\" is not an object of texts by language; left out");
      continue;
    }
    for (const auto& [lang, text] : texts.items()) table.entries[sound][lang] = text.get<std::string>();
  }
  return table;
}

CaptionTable& CaptionTable::Instance() {
  static CaptionTable table = FromJson(eng::GlobalAssets().ReadText("Text/captions").value_or(""));
  return table;
}

const std::string* CaptionTable::Text(const std::string& sound, const std::string& lang) const {
  auto it = entries.find(sound);
  if (it == entries.end()) return nullptr;
  auto text = it->second.find(lang);
  // A language the entry lacks falls back to English: "de" on an entry with "en" and "ru" gives
  // the "en" text.
  if (text == it->second.end()) text = it->second.find("en");
  return text != it->second.end() ? &text->second : nullptr;
}

void Captions::Load(const eng::FieldReader& r) { seconds = r.Float("seconds", 3); }

void Captions::Awake() {
  Live() = this;
  slots_.clear();
  // Labels must be numbered from 1 without a gap: with 1, 2 and 4 present, only two slots are
  // used.
  for (int i = 1;; ++i) {
    eng::Node* n = Utils::FindChild(GetNode(), "caption_line" + std::to_string(i));
    eng::TextMesh* text = n ? n->Get<eng::TextMesh>() : nullptr;
    if (!text) break;
    slots_.push_back(text);
  }
  eng::Node* plate = Utils::FindChild(GetNode(), "caption_plate");
  plate_ = plate ? plate->Get<eng::Sprite>() : nullptr;
  if (slots_.empty()) eng::Log(GetNode()->Name() + ": captions without a line \"caption_line1\"");
  Layout();
}

Captions::~Captions() {
  // A newer board may have taken the place already, and must keep it.
  if (Live() == this) Live() = nullptr;
}

void Captions::Heard(const std::string& sound, float volume) {
  Captions* board = Live();
  if (!board || !board->GetNode()->ActiveInHierarchy() || !pref::Captions()) return;
  const std::string* text = CaptionTable::Instance().Text(sound, Locale::Code());
  if (text) board->Add(sound, *text, volume < kFaint);
}

std::vector<std::string> Captions::OnScreen() {
  std::vector<std::string> out;
  if (Captions* board = Live())
    for (const Line& l : board->lines) out.push_back(l.text);
  return out;
}

void Captions::Add(const std::string& sound, const std::string& text, bool faint) {
  const double until = GetWorld().Time() + seconds;
  for (Line& l : lines)
    if (l.sound == sound) {
      // Still on screen: it stays where it is, as loud as its loudest play.
      l.until = until;
      l.faint = l.faint && faint;
      Layout();
      return;
    }
  Line line{sound, eng::ToUpperUtf8(text), until, faint};
  if (eng::HasEventSink())
    eng::EmitEvent("caption", {{"sound", sound}, {"text", line.text}, {"faint", faint}});
  lines.push_back(std::move(line));
  // The oldest gives way when every line is taken.
  const std::size_t room = std::max<std::size_t>(slots_.size(), 1);
  if (lines.size() > room) lines.erase(lines.begin(), lines.end() - std::ptrdiff_t(room));
  Layout();
}

void Captions::Update() {
  const double now = GetWorld().Time();
  // Every line is tested, since a replayed sound keeps its old place in the list but gets a later
  // end.
  auto gone = std::remove_if(lines.begin(), lines.end(), [now](const Line& l) { return l.until <= now; });
  if (gone == lines.end()) return;
  lines.erase(gone, lines.end());
  Layout();
}

void Captions::Layout() {
  // The newest line sits in the lowest slot, the older ones above it.
  const std::size_t n = std::min(lines.size(), slots_.size());
  float width = 0, top = 0, bottom = 0;
  bool any = false;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // Both indexes run from the end: with three slots and two lines, lines[1] goes to slots_[2],
    // lines[0] to slots_[1], and slots_[0] is cleared.
    eng::TextMesh* slot = slots_[slots_.size() - 1 - i];
    const bool used = i < n;
    slot->enabled = used;
    if (!used) {
      slot->text.clear();
      continue;
    }
    const Line& l = lines[lines.size() - 1 - i];
    slot->text = l.text;
    slot->color.a = l.faint ? 0.6f : 1.0f;
    eng::TextBounds b = slot->LocalBounds();
    const eng::Vec3 p = slot->GetNode()->localPosition;
    width = std::max(width, b.Size().x);
    const float hi = p.y + b.center.y + b.extents.y, lo = p.y + b.center.y - b.extents.y;
    // The first label sets both edges; starting from 0 would stretch the plate to the board's
    // origin.
    top = any ? std::max(top, hi) : hi;
    bottom = any ? std::min(bottom, lo) : lo;
    any = true;
  }
  if (!plate_) return;
  plate_->enabled = any;
  if (!any) return;
  plate_->hasSize = true;
  // A width of 4 and a height of 1 give a plate of 4.6 by 1.24.
  plate_->size = {width + 2 * kPadX, top - bottom + 2 * kPadY};
  eng::Node* plate = plate_->GetNode();
  plate->localPosition = {plate->localPosition.x, (top + bottom) / 2, plate->localPosition.z};
}

}  // namespace game
