// The web build as an installed app: what Chromium finds to install, the
// game played offline after one visit, and a new build taking over from
// the one kept, whole, on a later visit. NW_WEB_URL is the served build;
// the update case serves a copy of its folder (NW_WEB_SITE, default
// build-web/site) and lists it again with the desktop build's nw_manifest
// (in NW_HOST_BUILD, default build/).
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { GamePage, PHONE, launch } from './game_page.mjs';

const URL_BASE = process.env.NW_WEB_URL;
if (!URL_BASE) throw new Error('NW_WEB_URL must name the served web build');
const REPO = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = process.env.NW_WEB_SITE ?? join(REPO, 'build-web', 'site');
const LISTER = join(process.env.NW_HOST_BUILD ?? join(REPO, 'build'), 'tools', 'manifest', 'nw_manifest');

let browser;
let context;
let pages = [];
const cleanups = [];

before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

afterEach(async () => {
  const errors = pages.flatMap((game) => game.errors);
  const foreign = pages.flatMap((game) => game.foreign);
  await context?.close();
  context = null;
  pages = [];
  while (cleanups.length) cleanups.pop()();
  assert.deepEqual(errors, [], 'the page logged errors');
  assert.deepEqual(foreign, [], 'the page fetched from elsewhere');
});

// Every response the page gets, and every request that fails, from now on.
function watch(game) {
  const seen = { responses: [], failed: [] };
  game.page.on('response', (r) => seen.responses.push({ url: r.url(), worker: r.fromServiceWorker(), status: r.status(), build: r.headers()['x-build'] }));
  game.page.on('framenavigated', (f) => { if (f === game.page.mainFrame()) seen.responses.push({ url: 'navigated' }); });
  game.page.on('requestfailed', (r) => { if (/^https?:/.test(r.url())) seen.failed.push(r.url()); });
  return seen;
}

// The page's own files each came from the service worker's cache.
function allFromWorker(seen) {
  const ours = seen.responses.filter((r) => /^https?:/.test(r.url));
  assert.ok(ours.length > 8, `only ${ours.length} responses`);
  assert.deepEqual(ours.filter((r) => !r.worker || r.status !== 200), [], 'answered by the network, or not whole');
  assert.deepEqual(seen.failed, [], 'requests failed');
}

// A wait in the page that fails with what it waited for after a minute.
function within(promise, what, ms = 60000) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`still waiting: ${what}`)), ms); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

async function open(url) {
  const game = await GamePage.open(context, url);
  pages.push(game);
  return game;
}

// The builds' caches as the page sees them: name -> the files held.
function caches(game) {
  return game.evaluate(async () => {
    const out = {};
    for (const key of (await self.caches.keys()).filter((k) => k.startsWith('nightwatch-'))) {
      const cache = await self.caches.open(key);
      out[key] = (await cache.keys()).map((r) => new URL(r.url).pathname.replace(/^\//, ''));
    }
    return out;
  });
}

// What Chromium makes of the page as an app to install: the manifest
// parsed, full screen and sideways, and every icon found at its size.
async function checkInstallable(game) {
  const manifest = await game.session.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest has errors');
  const app = JSON.parse(manifest.data);
  assert.equal(app.name, 'Nightwatch Motel');
  assert.equal(app.display, 'fullscreen');
  assert.equal(app.orientation, 'landscape');
  assert.match(app.theme_color, /^#[0-9a-f]{6}$/i);
  const { installabilityErrors } = await game.session.send('Page.getInstallabilityErrors');
  // A test browser's context is never a normal profile; nothing else may stand in the way.
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
  for (const icon of app.icons) {
    const response = await fetch(new URL(icon.src, manifest.url));
    assert.equal(response.status, 200, icon.src);
    // A PNG's size is in its header chunk, after the 8-byte signature.
    const png = Buffer.from(await response.arrayBuffer());
    assert.equal(png.toString('latin1', 12, 16), 'IHDR', icon.src);
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
  assert.ok(app.icons.some((i) => i.purpose === 'maskable'), 'no icon for masked launchers');
}

test('after one visit the app installs, loads offline and plays to the yard', { timeout: 180000 }, async () => {
  context = await browser.newContext(PHONE);
  let game = await open(new URL('?trace', URL_BASE).href);
  await game.firstFrame();
  await game.line(/^web: playable offline$/, 60000);
  await checkInstallable(game);

  await context.setOffline(true);
  const seen = watch(game);
  game.lines = [];
  await game.page.reload();
  await game.firstFrame();
  await game.pastIntro();
  const s = await game.toYard({ read: 2 });
  assert.ok(s.clock > 0, 'the night is not running');
  await game.line(/^web: all resources arrived$/, 60000);
  allFromWorker(seen);
  assert.ok(!game.lines.some((l) => /not found/.test(l)), 'a file was missing offline');
});

// A copy of the served build, served on its own, that the test can rebuild.
async function serveCopy(...options) {
  const root = mkdtempSync(join(tmpdir(), 'nw-offline-'));
  cleanups.push(() => rmSync(root, { recursive: true, force: true }));
  cpSync(SITE, root, { recursive: true });
  const server = spawn('python3', ['-u', join(REPO, 'web', 'serve.py'), '--bind', '127.0.0.1', '--port', '0', '--dir', root, ...options],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  cleanups.push(() => server.kill());
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /^serving (http:\S+)$/m.exec(out);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return { root, url };
}

// A new build of the copy: its page and loader differ, and the site is
// listed and its worker written again as the build does.
function rebuild(root) {
  const index = join(root, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<title>', '<meta name="nw-build" content="second">\n<title>'));
  writeFileSync(join(root, 'loader.js'), `${readFileSync(join(root, 'loader.js'), 'utf8')}console.log('web: second build');\n`);
  execFileSync('python3', [join(REPO, 'web', 'offline.py'), '--site', root, '--lister', LISTER], { stdio: 'ignore' });
  const list = readFileSync(join(root, 'manifest.json'));
  return { build: createHash('sha256').update(list).digest('hex').slice(0, 16), files: JSON.parse(list).files };
}

const secondBuild = (game) => game.evaluate(() => document.querySelector('meta[name="nw-build"]') !== null);

// The builds that answered each page loaded since watch(): one set per page.
function buildsByPage(seen) {
  const pages = [];
  for (const r of seen.responses) {
    if (r.url === 'navigated') pages.push(new Set());
    else if (pages.length && /^https?:/.test(r.url)) pages.at(-1).add(r.build);
  }
  return pages.map((set) => [...set]);
}

// Resolves once the origin's caches are exactly the names given.
function cachesBecome(game, names) {
  return game.evaluate((want) => new Promise((resolve) => {
    const look = () => self.caches.keys().then((keys) => {
      if (JSON.stringify(keys.filter((k) => k.startsWith('nightwatch-')).sort()) === JSON.stringify(want)) resolve();
      else setTimeout(look, 50);
    });
    look();
  }), [...names].sort());
}

test('a new build is stored whole beside the old and replaces it on the next visit, never mixed', { timeout: 180000 }, async () => {
  const { root, url } = await serveCopy();
  context = await browser.newContext(PHONE);
  const game = await open(url);
  await game.line(/^web: playable offline$/, 60000);
  const [oldCache] = Object.keys(await caches(game));
  const old = oldCache.replace('nightwatch-', '');
  // Another window of the site, open throughout on the old build.
  const other = await context.newPage();
  await other.goto(new URL('manifest.webmanifest', url).href);

  const next = rebuild(root);
  const newCache = `nightwatch-${next.build}`;
  // The next visit plays the build kept, while the new one is fetched,
  // checked into a cache of its own and takes over; the page goes on with
  // the old build's files to its last one.
  let seen = watch(game);
  game.lines = [];
  await game.page.reload();
  await game.firstFrame();
  await within(game.evaluate((name) => navigator.serviceWorker.getRegistration().then((r) => new Promise((resolve) => {
    const look = async () => (!r.installing && !r.waiting && (await self.caches.has(name)) ? resolve() : setTimeout(look, 50));
    look();
  })), newCache), 'the new build taking over');
  assert.deepEqual(Object.keys(await caches(game)).sort(), [oldCache, newCache].sort());
  await game.line(/^web: all resources arrived$/, 60000);
  assert.equal(await secondBuild(game), false);
  assert.ok(!game.lines.includes('web: second build'));
  allFromWorker(seen);
  assert.deepEqual(buildsByPage(seen), [[old]], 'a page got files of two builds');
  const theirs = await other.evaluate(() => fetch('loader.js').then(async (r) => [r.headers.get('X-Build'), await r.text()]));
  assert.equal(theirs[0], old, 'the other window got a file of the new build');
  assert.ok(!theirs[1].includes('second build'));

  // The visit after gets the new build, all of it; the old one is deleted
  // once no window runs it.
  seen = watch(game);
  game.lines = [];
  await game.page.reload();
  await game.line(/^web: second build$/);
  await game.firstFrame();
  assert.equal(await secondBuild(game), true);
  await game.line(/^web: all resources arrived$/, 60000);
  allFromWorker(seen);
  assert.deepEqual(buildsByPage(seen), [[next.build]], 'a page got files of two builds');
  assert.deepEqual(Object.keys(await caches(game)).sort(), [oldCache, newCache].sort(), 'deleted while in use');
  await other.close();
  await game.page.reload();
  await game.firstFrame();
  await within(cachesBecome(game, [newCache]), 'the old build deleted');

  // What the cache holds is the new list's files, byte for byte.
  const mismatched = await game.evaluate(async ([name, files]) => {
    const cache = await self.caches.open(name);
    const bad = [];
    for (const request of await cache.keys()) {
      const path = new URL(request.url).pathname.replace(/^\//, '');
      const bytes = await (await cache.match(request)).arrayBuffer();
      const hex = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)), (b) => b.toString(16).padStart(2, '0')).join('');
      if (!files[path] || files[path].sha256 !== hex) bad.push(path);
    }
    return bad;
  }, [newCache, next.files]);
  assert.deepEqual(mismatched, []);
  assert.ok((await caches(game))[newCache].includes('loader.js'));
});

// A light page of the site, to register the worker from as the game's page
// does once it has every package; the game itself has no part in that. (The
// browser asks such a page for the site's favicon.ico, which it has not.)
async function openLight(url) {
  await context.route(/\/favicon\.ico$/, (route) => route.fulfill({ status: 204 }));
  return open(new URL('manifest.webmanifest', url).href);
}

// How the worker's install ends: 'activated' or 'redundant'. (A first
// install that fails drops its registration: registering again, as the page
// did, gives the attempt under way or a new one.)
function installed(game) {
  return within(game.evaluate(() => navigator.serviceWorker.register('sw.js').then((r) => new Promise((resolve) => {
    const worker = r.installing || r.waiting || r.active;
    const settled = () => ['redundant', 'activated'].includes(worker.state);
    if (settled()) resolve(worker.state);
    worker.addEventListener('statechange', () => { if (settled()) resolve(worker.state); });
  }))), 'the install ending');
}

test('a server that sends the .gz files gzip-encoded has the build kept all the same', { timeout: 60000 }, async () => {
  // The browser unpacks them, so their bytes are those of the unpacked twins.
  const { url } = await serveCopy('--label-gz');
  context = await browser.newContext(PHONE);
  const game = await openLight(url);
  assert.equal(await installed(game), 'activated');
});

// Files changed after the listing: each case alone fails the install.
const SPOILED = [
  ['a file whose bytes differ from its list', 'icons/icon-512.png',
    (root) => writeFileSync(join(root, 'icons', 'icon-512.png'), readFileSync(join(root, 'icons', 'icon-192.png')))],
  ['a file that is not served (404)', 'menu-files.txt', (root) => rmSync(join(root, 'menu-files.txt'))],
];

for (const [what, file, spoil] of SPOILED) {
  test(`a build with ${what} is never kept`, { timeout: 60000 }, async () => {
    const { root, url } = await serveCopy();
    spoil(root);
    context = await browser.newContext(PHONE);
    const game = await openLight(url);
    // The install fails: no worker takes over, and nothing wrong is stored.
    assert.equal(await installed(game), 'redundant', 'the build was kept');
    for (const files of Object.values(await caches(game))) assert.ok(!files.includes(file), `${file} was kept`);
  });
}
