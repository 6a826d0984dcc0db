// The browser's preference storage: the store's text as one record in
// IndexedDB (database "nightwatch-motel", object store "prefs", key
// "prefs.json").
//
// IndexedDB only answers asynchronously while the store loads synchronously,
// so idb_prefs_pre.js (linked with --pre-js) opens the database and reads the
// record before main() runs; Load hands that text over. Save starts a write
// transaction at once and commits it without waiting for the page's task to
// end, so a write made just before a reload or a hide is already on its way.
// Its outcome arrives later: Save reports only whether the write could be
// started, and a failed commit is logged to the console.
#pragma once

#include <optional>
#include <string>

#include "engine/prefs/prefs_storage.h"

namespace eng {

class IdbPrefsStorage : public PrefsStorage {
 public:
  std::optional<std::string> Load() override;
  bool Save(const std::string& text) override;
  // Keeps unreadable text under "prefs.json.corrupt-<milliseconds>".
  std::string SetAside() override;
  std::string Name() const override { return "IndexedDB nightwatch-motel/prefs"; }
  std::string LastError() const override;
};

}  // namespace eng
