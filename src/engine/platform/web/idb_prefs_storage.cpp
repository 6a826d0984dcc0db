/*
 * Reads and writes the preference text through Module['nwPrefs'], which holds the open database,
 * the text in memory and the last error. Load answers from memory alone, while writes start a
 * transaction and then update that memory. Strings come back from JavaScript as malloc'd UTF-8,
 * which Take copies and frees.
 */
#include "engine/platform/web/idb_prefs_storage.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// clang-format off
EM_JS(char*, nw_idb_load, (), {
  var prefs = Module['nwPrefs'];
  if (!prefs || typeof prefs.text !== 'string') return 0;
  var size = lengthBytesUTF8(prefs.text) + 1;
  var out = _malloc(size);
  stringToUTF8(prefs.text, out, size);
  return out;
});

// Writes text under key; 1 when the transaction started. The record in
// memory is updated too, so a later Load sees the newest text.
EM_JS(int, nw_idb_put, (const char* key, const char* text), {
  var prefs = Module['nwPrefs'];
  if (!prefs || !prefs.db) return 0;
  var name = UTF8ToString(key);
  var value = UTF8ToString(text);
  try {
    var tx = prefs.db.transaction('prefs', 'readwrite');
    tx.objectStore('prefs').put(value, name);
    // Runs after nw_idb_put has returned 1, so a late failure shows only in LastError and on the
    // console.
    var failed = function() {
      prefs.error = 'writing ' + name + ' failed: ' + (tx.error || 'aborted');
      console.warn('preferences: ' + prefs.error);
    };
    tx.onerror = failed;
    tx.onabort = failed;
    if (tx.commit) tx.commit();
  } catch (e) {
    // A throw here leaves prefs.text as it was, so Load keeps giving the earlier text.
    prefs.error = String(e);
    return 0;
  }
  if (name === 'prefs.json') prefs.text = value;
  return 1;
});

EM_JS(char*, nw_idb_error, (), {
  var error = (Module['nwPrefs'] && Module['nwPrefs'].error) || "";
  var size = lengthBytesUTF8(error) + 1;
  var out = _malloc(size);
  stringToUTF8(error, out, size);
  return out;
});

EM_JS(double, nw_now_ms, (), { return Date.now(); });
// clang-format on

std::string Take(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

}  // namespace

namespace eng {

std::optional<std::string> IdbPrefsStorage::Load() {
  char* text = nw_idb_load();
  // Null means no record; an empty record comes as a one-byte string and gives "".
  if (!text) return std::nullopt;
  return Take(text);
}

bool IdbPrefsStorage::Save(const std::string& text) { return nw_idb_put("prefs.json", text.c_str()) != 0; }

std::string IdbPrefsStorage::SetAside() {
  std::optional<std::string> text = Load();
  if (!text) return {};
  // The milliseconds keep copies made at different times apart. The "prefs.json" record stays
  // until the next Save.
  std::string key = "prefs.json.corrupt-" + std::to_string(static_cast<long long>(nw_now_ms()));
  return nw_idb_put(key.c_str(), text->c_str()) ? key : std::string();
}

std::string IdbPrefsStorage::LastError() const { return Take(nw_idb_error()); }

}  // namespace eng
