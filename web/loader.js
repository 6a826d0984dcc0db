// Starts the game on the page: downloads the program and the menu's package
// with a progress bar that counts their bytes, hands them to Emscripten,
// keeps the browser's own gestures off the page, and after the first frame
// fetches the rest of the resource folder in the background.
(function() {
  'use strict';

  var russian = /^ru\b/i.test((navigator.languages && navigator.languages[0]) || navigator.language || '');
  var words = russian ? {
    loading: 'Загрузка…',
    starting: 'Запуск…',
    failed: 'Игра не загрузилась. Проверьте соединение и обновите страницу.',
    stopped: 'Игра остановилась. Обновите страницу.',
    webgl: 'Этот браузер не умеет показывать WebGL.',
    turn: 'Поверните телефон горизонтально',
    paused: 'Пауза',
    resume: 'Коснитесь, чтобы продолжить',
  } : {
    loading: 'Loading…',
    starting: 'Starting…',
    failed: 'The game could not load. Check the connection and reload the page.',
    stopped: 'The game stopped. Reload the page.',
    webgl: 'This browser cannot show WebGL.',
    turn: 'Turn your phone sideways to play',
    paused: 'Paused',
    resume: 'Tap to go on',
  };
  if (russian) document.documentElement.lang = 'ru';

  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');
  var later = document.getElementById('later');
  document.getElementById('turn-text').textContent = words.turn;
  document.getElementById('resume-title').textContent = words.paused;
  document.getElementById('resume-text').textContent = words.resume;
  status.textContent = words.loading;

  // The canvas handles its own touches; these keep the rest of the page
  // (the loading screen, the prompt) from scrolling, zooming or opening menus.
  function block(event) { event.preventDefault(); }
  document.addEventListener('contextmenu', block);
  document.addEventListener('touchmove', block, {passive: false});
  document.addEventListener('dblclick', block);
  ['gesturestart', 'gesturechange', 'gestureend'].forEach(function(name) {
    document.addEventListener(name, block, {passive: false});
  });

  // On a phone the first touch takes the page to full screen held sideways,
  // so the browser's bars leave the game the whole screen; once there, a
  // player who leaves full screen is not taken back. A mouse never does: on a
  // desktop the player chooses. Browsers that refuse keep the page as it is.
  function fullScreen() {
    var root = document.documentElement;
    if (!window.matchMedia || !matchMedia('(pointer: coarse)').matches || !root.requestFullscreen) {
      document.removeEventListener('touchend', fullScreen, true);
      return;
    }
    if (document.fullscreenElement) return;
    root.requestFullscreen({navigationUI: 'hide'}).then(function() {
      document.removeEventListener('touchend', fullScreen, true);
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function() {});
  }
  document.addEventListener('touchend', fullScreen, true);

  // Offline play: once the page has every file of the build, the service
  // worker (sw.js) keeps them all for later visits, and stores a newer
  // build whole before it takes over; see sw.js. Browsers keep workers to
  // secure pages (https, or this machine: --lan pages play online only).
  var workers = window.isSecureContext && navigator.serviceWorker;

  function keepOffline() {
    if (!workers) return;
    var kept = Boolean(workers.controller);
    workers.register('sw.js').then(function(registration) {
      // A page of a kept build looks for a newer one now, while the
      // browser's own look after a visit may wait until the worker idles.
      if (kept) registration.update().catch(function() {});
      return workers.ready;
    }).then(function() {
      console.log('web: playable offline');
    }).catch(function(error) {
      console.log('web: not playable offline (' + (error && error.message) + ')');
    });
  }

  function fail(message, error) {
    if (error) console.error('loader: ' + (error.stack || error));
    loading.style.display = '';
    loading.classList.remove('gone');
    status.textContent = message;
    status.classList.add('failed');
  }

  // Packages whose bytes the page already holds; the file packager's scripts
  // ask for them by name instead of downloading them again.
  var packages = {};
  var bundle = null;

  // The build holds every download also gzipped; the page unpacks it where
  // the browser can, whatever the server compresses or not.
  var unpack = typeof DecompressionStream === 'function' && typeof Response === 'function';

  function gunzip(buffer) {
    var bytes = new Uint8Array(buffer);
    // A server that labels .gz files as gzip-encoded has had them unpacked.
    if (bytes.length < 2 || bytes[0] !== 0x1f || bytes[1] !== 0x8b) return Promise.resolve(buffer);
    var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  function sizeOf(name) {
    return (unpack && bundle.gzipSizes && bundle.gzipSizes[name]) || bundle.sizes[name] || 0;
  }

  // Reads a file of the build to the end, reporting each chunk's size.
  function fetchBytes(name, onBytes) {
    var packed = unpack && bundle.gzipSizes && bundle.gzipSizes[name];
    var url = (packed ? name + '.gz' : name) + (bundle.version ? '?v=' + bundle.version : '');
    return fetchRaw(url, onBytes).then(function(buffer) { return packed ? gunzip(buffer) : buffer; });
  }

  function fetchRaw(url, onBytes) {
    return fetch(url).then(function(response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function(buffer) {
          onBytes(buffer.byteLength);
          return buffer;
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var length = 0;
      function pump() {
        return reader.read().then(function(part) {
          if (part.done) {
            var whole = new Uint8Array(length);
            var at = 0;
            chunks.forEach(function(chunk) {
              whole.set(chunk, at);
              at += chunk.length;
            });
            return whole.buffer;
          }
          chunks.push(part.value);
          length += part.value.length;
          onBytes(part.value.length);
          return pump();
        });
      }
      return pump();
    });
  }

  // Downloads every name of a list at once, calling onProgress(fraction) as
  // bytes come. Returns a promise per name and one for them all.
  function fetchAll(names, onProgress) {
    var total = 0;
    var got = 0;
    names.forEach(function(name) { total += sizeOf(name); });
    var each = {};
    names.forEach(function(name) {
      each[name] = fetchBytes(name, function(n) {
        got += n;
        onProgress(total > 0 ? Math.min(1, got / total) : 1);
      });
    });
    var all = Promise.all(names.map(function(name) { return each[name]; })).then(function(buffers) {
      var byName = {};
      names.forEach(function(name, i) { byName[name] = buffers[i]; });
      return byName;
    });
    return {each: each, all: all};
  }

  function runScript(buffer) {
    return new Promise(function(resolve, reject) {
      var url = URL.createObjectURL(new Blob([buffer], {type: 'text/javascript'}));
      var script = document.createElement('script');
      script.src = url;
      script.onload = function() {
        URL.revokeObjectURL(url);
        resolve();
      };
      script.onerror = function() { reject(new Error('a script of the game did not run')); };
      document.body.appendChild(script);
    });
  }

  function showProgress(fraction) {
    var percent = Math.round(fraction * 100);
    progress.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    status.textContent = fraction < 1 ? words.loading + ' ' + percent + '%' : words.starting;
  }

  // The later packages, one after another in the build's order; a package
  // holding a file the game asks for (Module.nwWant) goes next, and starts at
  // once beside the one under way. Each runs (puts its files in place) as it
  // arrives, and the game then loads what it waited for.
  function fetchLater() {
    var queue = (bundle.packages || []).map(function(p) { return p.name; });
    var holder = {};
    (bundle.packages || []).forEach(function(p) {
      p.files.forEach(function(file) { holder[file] = p.name; });
    });
    var total = 0;
    var got = 0;
    bundle.later.forEach(function(name) { total += sizeOf(name); });
    var running = 0;
    var done = 0;
    var attempt = 0;

    function onBytes(n) {
      got += n;
      later.style.width = Math.round(Math.min(1, total > 0 ? got / total : 1) * 100) + '%';
    }

    function fetchPackage(name) {
      running += 1;
      var files = [name + '.data.js', name + '.data'];
      Promise.all(files.map(function(file) { return fetchBytes(file, onBytes); })).then(function(buffers) {
        packages[name + '.data'] = buffers[1];
        return runScript(buffers[0]);
      }).then(function() {
        running -= 1;
        done += 1;
        attempt = 0;
        console.log('web: resources arrived: ' + name);
        if (window.Module && Module.calledRun) Module.ccall('nw_resources_arrived', null, [], []);
        if (done === bundle.packages.length) {
          later.classList.add('done');
          console.log('web: all resources arrived');
          keepOffline();
        }
        next();
      }, function(error) {
        // A phone that loses the network for a moment gets the night later.
        running -= 1;
        attempt += 1;
        console.log('web: background download failed (' + error.message + '), retrying');
        queue.unshift(name);
        setTimeout(next, Math.min(30000, 2000 * attempt));
      });
    }

    function next() {
      if (running === 0 && queue.length) fetchPackage(queue.shift());
    }

    Module.nwWant = function(files) {
      files.forEach(function(file) {
        var name = holder[file];
        var at = name ? queue.indexOf(name) : -1;
        if (at < 0) return;  // under way or arrived
        queue.splice(at, 1);
        console.log('web: fetching ' + name + ' first, for ' + file);
        if (running < 2) fetchPackage(name);
        else queue.unshift(name);
      });
    };
    next();
  }

  function start(buffers, wasmModule) {
    bundle.first.forEach(function(name) {
      if (/\.data$/.test(name)) packages[name] = buffers[name];
    });
    window.Module = {
      canvas: document.getElementById('canvas'),
      print: function(text) { console.log(text); },
      printErr: function(text) { console.warn(text); },
      locateFile: function(path) { return path; },
      getPreloadedPackage: function(name) {
        var buffer = packages[name];
        delete packages[name];
        return buffer;
      },
      instantiateWasm: function(imports, receive) {
        wasmModule.then(function(module) {
          return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); });
        }).catch(function(error) { fail(words.failed, error); });
        return {};
      },
      onFirstFrame: function() {
        loading.classList.add('gone');
        setTimeout(function() { loading.style.display = 'none'; }, 600);
        fetchLater();
      },
      onFailure: function(reason) {
        fail(/WebGL/.test(reason) ? words.webgl : words.stopped);
      },
      // A crash of the program itself (a trap, running out of memory).
      onAbort: function(what) {
        console.error('web: the program aborted: ' + what);
        fail(words.stopped);
      },
    };
    var scripts = bundle.first.filter(function(name) { return /\.js$/.test(name); });
    // The packages' scripts first: they register their files before the
    // program's runtime starts, and the program waits for them.
    scripts.sort(function(a, b) { return (a === 'nightwatch.js') - (b === 'nightwatch.js'); });
    return scripts.reduce(function(chain, name) {
      return chain.then(function() { return runScript(buffers[name]); });
    }, Promise.resolve());
  }

  // With ?record the game keeps the session as a replay; the link hands out
  // what it holds at the moment it is tapped, as a file.
  var replayLink = document.getElementById('replay');
  if (new URLSearchParams(location.search).has('record')) {
    replayLink.textContent = russian ? 'Запись' : 'Replay';
    replayLink.hidden = false;
    replayLink.addEventListener('click', function(event) {
      if (!window.Module || !Module.calledRun) {
        event.preventDefault();
        return;
      }
      var text = Module.ccall('nw_replay_text', 'string', [], []);
      if (replayLink.href.indexOf('blob:') === 0) URL.revokeObjectURL(replayLink.href);
      replayLink.href = URL.createObjectURL(new Blob([text], {type: 'application/x-ndjson'}));
    });
  }

  fetch('bundle.json', {cache: 'no-cache'}).then(function(response) {
    if (!response.ok) throw new Error('bundle.json: HTTP ' + response.status);
    return response.json();
  }).then(function(manifest) {
    bundle = manifest;
    var downloads = fetchAll(bundle.first, showProgress);
    // The program compiles as soon as it has arrived, while the menu's
    // package may still be on its way.
    var wasmModule = downloads.each['nightwatch.wasm'].then(function(buffer) { return WebAssembly.compile(buffer); });
    // Its failure is reported where the program asks for it.
    wasmModule.catch(function() {});
    return downloads.all.then(function(buffers) { return start(buffers, wasmModule); });
  }).catch(function(error) { fail(words.failed, error); });
})();
