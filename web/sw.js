// The service worker: keeps one whole build of the site for playing offline.
//
// web/offline.py writes the site's copy of this file with BUILD and FILES
// filled in: FILES is the site's manifest.json (every file of the build with
// its size and SHA-256, listed by tools/manifest), BUILD the start of that
// list's own SHA-256. A new build therefore always brings a different worker,
// which the browser finds when it checks for one on a visit.
//
// - Install fills the build's own cache ("nightwatch-" + BUILD) with every
//   file of the list, each fetched from this origin and checked against its
//   size and hash; anything else (an error status, a redirect, a file of
//   another build served meanwhile) fails the install, and the worker tries
//   again on a later visit. Files already checked into that cache by an
//   interrupted install are kept.
// - Only a complete cache takes over, and then at once: the next visit
//   gets the new build.
// - Every page runs one build from its first file to its last: the worker
//   that answers a page's navigation notes the page with its build, and the
//   page's later requests are answered from that build's cache, whichever
//   worker is active by then. A build's cache is deleted once no open page
//   runs it (on activation and at each page load).
// - Pages get the files of the list from the cache; every other request
//   (another origin, not a GET, a range, a file not in the list) goes to the
//   network untouched and is never stored. A file missing from the cache
//   (storage cleared by the browser) is fetched and checked against the
//   list, or refused.
'use strict';

const BUILD = '@BUILD@';
const FILES = /*@FILES@*/ {files: {}};

const PREFIX = 'nightwatch-';
const CACHE = PREFIX + BUILD;
const SCOPE = new URL(self.registration.scope);
const SAFE_NAME = /^[A-Za-z0-9_-][A-Za-z0-9_.-]*(\/[A-Za-z0-9_-][A-Za-z0-9_.-]*)*$/;

// Every download of the page is also in the list as name.gz; the page takes
// the packed twin where the browser unpacks gzip itself, and so does this.
const UNPACKS = typeof DecompressionStream === 'function';

function kept() {
  const names = Object.keys(FILES.files).filter((name) => SAFE_NAME.test(name));
  const listed = new Set(names);
  return names.filter((name) => {
    if (UNPACKS) return !listed.has(name + '.gz');
    return !(name.endsWith('.gz') && listed.has(name.slice(0, -3)));
  });
}
const KEPT = new Set(kept());

function urlOf(name) { return new URL(name, SCOPE).href; }

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The page asks for its downloads as name?v=VERSION (bundle.json's version);
// the same address here lets the install reuse what the browser's own cache
// got on the page's first visit instead of downloading it all again.
function addresser(bundle) {
  const downloads = new Set(bundle ? [...(bundle.first || []), ...(bundle.later || [])] : []);
  const query = bundle && bundle.version ? '?v=' + encodeURIComponent(bundle.version) : '';
  return (name) => urlOf(name) + (query && downloads.has(name.replace(/\.gz$/, '')) ? query : '');
}

// The size first: a truncated or grown file is told without hashing it.
async function matches(bytes, entry) {
  return bytes.byteLength === entry.size && hex(await crypto.subtle.digest('SHA-256', bytes)) === entry.sha256;
}

// One file of the build, fetched and checked; its bytes are returned.
async function fetchChecked(name, address) {
  const entry = FILES.files[name];
  const response = await fetch(address(name), {cache: 'no-cache', credentials: 'same-origin', redirect: 'error'});
  if (response.status !== 200 || response.type !== 'basic' || response.redirected) {
    throw new Error(name + ': HTTP ' + response.status);
  }
  const bytes = await response.arrayBuffer();
  // A server that labels .gz files as gzip-encoded has had the browser
  // unpack them: the bytes are then the unpacked twin's, which the page
  // takes as they are.
  const twin = name.endsWith('.gz') ? FILES.files[name.slice(0, -3)] : undefined;
  if (!(await matches(bytes, entry)) && !(twin && (await matches(bytes, twin)))) {
    throw new Error(name + ': not the file of build ' + BUILD);
  }
  // Each answer says which build it belongs to.
  const headers = {'X-Build': BUILD};
  const type = response.headers.get('Content-Type');
  if (type) headers['Content-Type'] = type;
  return {bytes, headers};
}

async function store(cache, name, address) {
  if (await cache.match(urlOf(name))) return;
  const {bytes, headers} = await fetchChecked(name, address);
  await cache.put(urlOf(name), new Response(bytes, {status: 200, headers}));
}

async function fill() {
  const cache = await caches.open(CACHE);
  let bundle = null;
  if (KEPT.has('bundle.json')) {
    await store(cache, 'bundle.json', urlOf);
    bundle = await (await cache.match(urlOf('bundle.json'))).json();
  }
  const address = addresser(bundle);
  const queue = [...KEPT];
  async function worker() {
    while (queue.length) await store(cache, queue.shift(), address);
  }
  await Promise.all([worker(), worker(), worker(), worker()]);
  console.log('sw: build ' + BUILD + ' stored, ' + KEPT.size + ' files');
}

// A build stored completely takes over at once: pages already open go on
// with the build they started with (see below), the next visit gets it.
self.addEventListener('install', (event) => { event.waitUntil(fill().then(() => self.skipWaiting())); });

// Which build each page (client id) runs, kept in a cache of its own so
// that a worker started again later, or the next build's, still knows.
const PAGES = 'nightwatch:pages';
const pageBuilds = new Map();

function pageKey(id) { return urlOf('.pages/' + encodeURIComponent(id)); }

async function notePage(id) {
  pageBuilds.set(id, BUILD);
  const book = await caches.open(PAGES);
  await book.put(pageKey(id), new Response(BUILD, {headers: {'X-Noted': String(Date.now())}}));
}

async function buildOf(id) {
  if (!id) return BUILD;
  if (!pageBuilds.has(id)) {
    const entry = await (await caches.open(PAGES)).match(pageKey(id));
    // A page not noted was not answered by any build's worker: this one's.
    if (!entry) return BUILD;
    pageBuilds.set(id, await entry.text());
  }
  return pageBuilds.get(id);
}

// Deletes the caches of builds that no open page runs, and the notes of
// pages gone (a note younger than a minute is kept: its page may still be
// loading, not yet counted among the open ones).
async function prune() {
  const open = new Set((await self.clients.matchAll({type: 'all', includeUncontrolled: true})).map((c) => c.id));
  const book = await caches.open(PAGES);
  const inUse = new Set([CACHE]);
  for (const request of await book.keys()) {
    const entry = await book.match(request);
    const id = decodeURIComponent(request.url.slice(pageKey('').length));
    if (open.has(id)) inUse.add(PREFIX + await entry.text());
    else if (Date.now() - Number(entry.headers.get('X-Noted') || 0) > 60000) await book.delete(request);
  }
  for (const key of await caches.keys()) {
    if (key.startsWith(PREFIX) && !inUse.has(key)) await caches.delete(key);
  }
}

self.addEventListener('activate', (event) => { event.waitUntil(prune()); });

// The name of a file of the site a request asks for, or null: same origin,
// inside the scope, a GET of the whole file. The scope itself is the page.
function nameOf(request) {
  if (request.method !== 'GET' || request.headers.has('Range')) return null;
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return null;
  const name = url.pathname.slice(SCOPE.pathname.length) || 'index.html';
  return SAFE_NAME.test(name) ? name : null;
}

const gone = () => new Response('This build of the game is no longer kept: reload the page.',
  {status: 503, headers: {'Content-Type': 'text/plain'}});

async function answer(event, name) {
  const navigation = event.request.mode === 'navigate';
  const build = navigation ? BUILD : await buildOf(event.clientId);
  if (build !== BUILD) {
    // A page of another build, still open: that build's files, or none once
    // its cache is gone. What that cache does not hold was not in its list.
    if (!(await caches.has(PREFIX + build))) return gone();
    return (await (await caches.open(PREFIX + build)).match(urlOf(name))) || fetch(event.request);
  }
  if (!KEPT.has(name)) return fetch(event.request);
  // Noted before the page has its first byte, so that none of its requests
  // can reach a newer worker that does not know it.
  if (navigation && event.resultingClientId) {
    await notePage(event.resultingClientId);
    event.waitUntil(prune());
  }
  const hit = await (await caches.open(CACHE)).match(urlOf(name));
  if (hit) return hit;
  // Not stored (the browser may have cleared the storage): this build's
  // file from the network, checked, or nothing.
  try {
    const {bytes, headers} = await fetchChecked(name, urlOf);
    return new Response(bytes, {status: 200, headers});
  } catch (error) {
    return gone();
  }
}

self.addEventListener('fetch', (event) => {
  const name = nameOf(event.request);
  if (name) event.respondWith(answer(event, name));
});
