// Web bundle figures: the size of every file the page downloads (raw and
// gzip -9), the bytes that must arrive before the menu is interactive, and
// the time from opening the page to the game's first frame in headless
// Chromium (the median of several fresh loads), next to the same browser's
// floor: a blank page's first WebGL frame.
//   node bench/web_bench.mjs SITE_DIR URL [RUNS]
import { existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { GamePage, PHONE, launch } from '../tests/web/game_page.mjs';

const [site, url, runsArg] = process.argv.slice(2);
if (!site || !url) {
  console.error('usage: node bench/web_bench.mjs SITE_DIR URL [RUNS]');
  process.exit(2);
}
const runs = Number(runsArg ?? 5);

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// The build's files; each download also exists as name.gz, which is what a
// browser with DecompressionStream fetches (menu-files.txt is a build record).
// The installed app's icons are in icons/.
const icons = existsSync(join(site, 'icons')) ? readdirSync(join(site, 'icons')).map((name) => `icons/${name}`) : [];
const files = [...readdirSync(site), ...icons]
  .filter((name) => !name.endsWith('.gz') && name !== 'menu-files.txt' && statSync(join(site, name)).isFile());
const size = {};
for (const name of files) {
  const bytes = readFileSync(join(site, name));
  let gzip;
  try {
    gzip = statSync(join(site, `${name}.gz`)).size;
  } catch {
    gzip = gzipSync(bytes, { level: 9 }).length;
  }
  size[name] = { raw: bytes.length, gzip };
}
const sum = (names, kind) => names.reduce((total, name) => total + (size[name]?.[kind] ?? 0), 0);
const bundle = JSON.parse(readFileSync(join(site, 'bundle.json'), 'utf8'));
const page = ['index.html', 'loader.js', 'bundle.json'];
const program = ['nightwatch.js', 'nightwatch.wasm'];
const beforeMenu = [...page, ...bundle.first];
// What the service worker keeps beyond the page's downloads: the app's
// manifest and icons, and the worker itself (the site's list is not kept).
const offline = files.filter((name) => name === 'manifest.webmanifest' || name === 'sw.js' || name.startsWith('icons/'));
const everything = [...beforeMenu, ...bundle.later, ...offline];

console.log('web bundle (raw / gzip -9):');
for (const name of files.sort()) console.log(`  ${name.padEnd(18)} ${kb(size[name].raw).padStart(10)} ${kb(size[name].gzip).padStart(10)}`);
// KB and MB here are 1024 and 1024 * 1024 bytes; the budgets are held in
// exact bytes against the smaller, decimal reading of a megabyte as well.
const budget = (bytes, mb) => `${bytes} bytes, ${((bytes / (mb * 1e6)) * 100).toFixed(1)}% of ${mb} MB (${mb * 1e6} bytes), `
  + `${((bytes / (mb * 1024 * 1024)) * 100).toFixed(1)}% of ${mb} MiB`;
console.log(`  ${'all'.padEnd(18)} ${kb(sum(everything, 'raw')).padStart(10)} ${kb(sum(everything, 'gzip')).padStart(10)}   (budget 5 MB compressed)`);
console.log(`  ${'offline extras'.padEnd(18)} ${kb(sum(offline, 'raw')).padStart(10)} ${kb(sum(offline, 'gzip')).padStart(10)}   (${offline.join(', ')})`);
console.log(`  ${'program'.padEnd(18)} ${kb(sum(program, 'raw')).padStart(10)} ${kb(sum(program, 'gzip')).padStart(10)}   (budget 1.5 MB raw)`);
console.log(`before the menu is interactive: ${kb(sum(beforeMenu, 'raw'))} raw, ${kb(sum(beforeMenu, 'gzip'))} gzip`
  + ` (${beforeMenu.join(', ')}; budget 1.5 MB); menu package ${bundle.menuFiles} files, rest ${bundle.restFiles}`);
console.log(`whole game gzip: ${budget(sum(everything, 'gzip'), 5)}`);
console.log(`before the menu gzip: ${budget(sum(beforeMenu, 'gzip'), 1.5)}`);

// What each package holds, by kind of file, from the file list its loader
// script carries: the kinds' bytes in package order, gzipped on their own
// (so they add up to a little more than the package's gzip).
for (const name of [...bundle.first, ...bundle.later].filter((n) => n.endsWith('.data'))) {
  const list = /loadPackage\((\{"files".*?\})\)/s.exec(readFileSync(join(site, `${name}.js`), 'utf8'));
  if (!list) continue;
  const data = readFileSync(join(site, name));
  const kinds = new Map();
  for (const f of JSON.parse(list[1]).files) {
    const kind = /\.[^./]+$/.exec(f.filename)?.[0] ?? '(none)';
    if (!kinds.has(kind)) kinds.set(kind, []);
    kinds.get(kind).push(data.subarray(f.start, f.end));
  }
  const parts = [...kinds].map(([kind, pieces]) => {
    const bytes = Buffer.concat(pieces);
    return { kind, files: pieces.length, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  }).sort((a, b) => b.gzip - a.gzip);
  console.log(`${name} by kind: ${parts.map((p) => `${p.kind} ${p.files} files ${kb(p.raw)} (${kb(p.gzip)} gzip)`).join(', ')}`);
}

const browser = await launch();
try {
  const firstFrames = [];
  let fetched = 0;
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext(PHONE);
    const game = await GamePage.open(context, url);
    const line = await game.firstFrame();
    const at = Number(/at (\d+) ms/.exec(line)[1]);
    firstFrames.push(at);
    // What had arrived when the first frame was drawn (the background
    // download starts right after it).
    fetched = await game.evaluate((t) => performance.getEntries()
      .filter((e) => (e.entryType === 'navigation' || e.entryType === 'resource') && e.responseEnd <= t)
      .reduce((total, e) => total + (e.decodedBodySize || 0), 0), at);
    if (game.errors.length) throw new Error(`the page logged errors: ${game.errors.join('; ')}`);
    await context.close();
  }
  const floors = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext(PHONE);
    const blank = await GamePage.open(context, 'about:blank');
    floors.push(await blank.evaluate(() => new Promise((resolve) => {
      const canvas = document.body.appendChild(document.createElement('canvas'));
      const gl = canvas.getContext('webgl');
      requestAnimationFrame(() => {
        gl.clearColor(0, 0, 0.1, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        requestAnimationFrame(() => resolve(performance.now()));
      });
    })));
    await context.close();
  }
  const first = median(firstFrames);
  const floor = median(floors);
  console.log(`bytes fetched by the first frame, as measured in the page: ${kb(fetched)}`);
  console.log(`time to the first frame: median ${first.toFixed(0)} ms of ${runs} loads [${firstFrames.join(', ')}]`
    + ` (budget 2500 ms); blank WebGL page ${floor.toFixed(0)} ms; ratio ${(first / floor).toFixed(1)}`);
} finally {
  await browser.close();
}
