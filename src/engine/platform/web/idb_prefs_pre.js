// Opens the preference database and reads the stored text before main()
// runs (see idb_prefs_storage.h). Module.nwPrefs = {db, text, error}: db is
// the open connection that writes go through, text the stored record or
// null, error why there is no db.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var prefs = Module['nwPrefs'] = {db: null, text: null, error: ''};
  if (typeof indexedDB === 'undefined') {
    prefs.error = 'this browser has no IndexedDB';
    return;
  }
  var pending = true;
  function done(error) {
    if (!pending) return;
    pending = false;
    if (error) {
      prefs.error = String(error);
      console.warn('preferences: ' + prefs.error + '; they last until the page closes');
    }
    Module['removeRunDependency']('nw-prefs');
  }
  Module['addRunDependency']('nw-prefs');
  // A browser that never answers (some private modes) must not hold the game.
  setTimeout(function() { done('IndexedDB did not answer'); }, 4000);
  var request;
  try {
    request = indexedDB.open('nightwatch-motel', 1);
  } catch (e) {
    done(e);
    return;
  }
  request.onupgradeneeded = function() { request.result.createObjectStore('prefs'); };
  request.onerror = function() { done(request.error || 'IndexedDB cannot be opened'); };
  request.onsuccess = function() {
    var db = request.result;
    if (!pending) {
      db.close();
      return;
    }
    // Another tab upgrading the database must not be blocked by this one.
    db.onversionchange = function() { db.close(); prefs.db = null; };
    var read;
    try {
      read = db.transaction('prefs', 'readonly').objectStore('prefs').get('prefs.json');
    } catch (e) {
      done(e);
      return;
    }
    read.onsuccess = function() {
      prefs.db = db;
      if (typeof read.result === 'string') prefs.text = read.result;
      done('');
    };
    read.onerror = function() { done(read.error || 'the stored preferences cannot be read'); };
  };
});
