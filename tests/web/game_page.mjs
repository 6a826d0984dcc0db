// Drives the web build in Debian's Chromium as a phone held sideways, and
// reads what the game says on the console.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export function chromiumPath() {
  if (process.env.NW_CHROMIUM) return process.env.NW_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

const ARGS = [
  // WebGL without a GPU.
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  // As on a phone: sound stays off until the player touches the page.
  '--autoplay-policy=document-user-activation-required',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-quic',
];

// A common phone's landscape viewport in CSS pixels. One device pixel per CSS
// pixel keeps the software renderer quick; the page's layout is the same.
export const PHONE = {
  viewport: { width: 844, height: 390 },
  deviceScaleFactor: 1,
  isMobile: true,
  hasTouch: true,
  locale: 'en-US',
};

// DevTools' slow 4G profile: 1.6 Mbit/s down, 750 kbit/s up, 150 ms of latency.
export const SLOW_4G = { latency: 150, downloadThroughput: (1.6e6 / 8) * 0.9, uploadThroughput: (750e3 / 8) * 0.9 };

export function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: ARGS });
}

// Keeps every long task of the context's pages in window.longTasks ({ start, ms }).
export async function watchLongTasks(context) {
  await context.addInitScript(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longTasks.push({ start: Math.round(e.startTime), ms: Math.round(e.duration) });
    }).observe({ type: 'longtask' });
  });
}

// A page's first WebGL context connects its process to the browser's GPU
// process, and in headless Chromium (SwiftShader) that alone holds the main
// thread for 0.4-0.5 s, whatever the page. A phone's browser connects in a
// few milliseconds. So the tab first shows a blank page of the same site that
// makes a WebGL context; the caller then goes to the game in the same process.
// Returns the tab's GamePage, with a DevTools session.
export async function warmedTab(context, url) {
  const page = await context.newPage();
  const warmUrl = new URL('warm-up.html', url).href;
  await page.route(warmUrl, (route) => route.fulfill({ contentType: 'text/html', body: '<canvas></canvas>' }));
  await page.goto(warmUrl);
  await page.evaluate(() => document.querySelector('canvas').getContext('webgl'));
  const game = new GamePage(page);
  game.session = await context.newCDPSession(page);
  game.host = new URL(url).host;
  return game;
}

export class GamePage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.errors = [];
    page.on('console', (message) => {
      this.lines.push(message.text());
      if (message.type() === 'error') this.errors.push(message.text());
    });
    page.on('pageerror', (error) => this.errors.push(String(error)));
    // The page is self-contained: no fonts, scripts or links from elsewhere.
    this.foreign = [];
    page.on('request', (request) => {
      const url = new URL(request.url());
      if (!['blob:', 'data:', 'about:'].includes(url.protocol) && url.host !== this.host) this.foreign.push(url.href);
    });
  }

  // network: DevTools network conditions (see SLOW_4G) from the first request on.
  static async open(context, url, { network } = {}) {
    const game = new GamePage(await context.newPage());
    game.session = await context.newCDPSession(game.page);
    game.host = new URL(url).host;
    if (network) {
      await game.session.send('Network.enable');
      await game.session.send('Network.emulateNetworkConditions', { offline: false, ...network });
    }
    await game.page.goto(url);
    return game;
  }

  // Runs fn(arg) in the page and returns its (awaited) value. Unlike
  // page.evaluate, this does not count as the user touching the page, which
  // would let sound start before the tap the test makes.
  async evaluate(fn, arg) {
    const { result, exceptionDetails } = await this.session.send('Runtime.evaluate', {
      expression: `(${fn})(${JSON.stringify(arg ?? null)})`,
      returnByValue: true,
      awaitPromise: true,
      userGesture: false,
    });
    if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // The first console line matching pattern, waiting for it if need be.
  async line(pattern, timeout = 30000) {
    const seen = this.lines.find((text) => pattern.test(text));
    if (seen !== undefined) return seen;
    const message = await this.page.waitForEvent('console', {
      predicate: (m) => pattern.test(m.text()),
      timeout,
    });
    return message.text();
  }

  firstFrame() { return this.line(/^web: first frame at \d+ ms$/); }

  // Past the opening: the intro takes a touch once it has run a second, and
  // the level then loads. Nothing to do where the build has no intro.
  async pastIntro() {
    if ((await this.state())?.loaded !== 'Intro') return;
    await this.evaluate(() => new Promise((resolve) => {
      const look = () => (Module.ccall('nw_test_time', 'number', [], []) >= 1.5 ? resolve() : requestAnimationFrame(look));
      look();
    }));
    const { x, y } = await this.pagePoint(0.5, 0.5);
    await this.page.touchscreen.tap(x, y);
    await this.line(/^trace .*"ev":"load".*"scene":"Level"/);
  }

  // The "trace {json}" lines of one event kind (the page runs with ?trace).
  traces(ev) {
    return this.lines
      .filter((text) => text.startsWith('trace '))
      .map((text) => JSON.parse(text.slice(6)))
      .filter((line) => line.ev === ev);
  }

  call(name, returns, types = [], args = []) {
    return this.evaluate(([n, r, t, a]) => Module.ccall(n, r, t, a), [name, returns, types, args]);
  }

  // Frames run and game time together, read in one step.
  clock() {
    return this.evaluate(() => ({
      frames: Module.ccall('nw_test_frames', 'number', [], []),
      time: Module.ccall('nw_test_time', 'number', [], []),
    }));
  }

  // Resolves once the game has run count frames, looking at every animation
  // frame of the browser.
  waitForFrames(count) {
    return this.evaluate((n) => new Promise((resolve) => {
      const look = () => (Module.ccall('nw_test_frames', 'number', [], []) >= n ? resolve() : requestAnimationFrame(look));
      look();
    }), count);
  }

  audioState() { return this.call('nw_test_audio_state', 'string'); }
  setPref(key, value, flushNow) { return this.call('nw_test_set_pref', null, ['string', 'number', 'number'], [key, value, flushNow ? 1 : 0]); }
  getPref(key) { return this.call('nw_test_get_pref', 'number', ['string', 'number'], [key, -1]); }

  // Headless Chromium cannot hide a page (it has no window to minimise or
  // cover), so the page's visibility is overridden and the browser's
  // visibilitychange event sent as a real hide sends it.
  setHidden(hidden) {
    return this.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }

  // The stored preferences as IndexedDB holds them, read through a
  // connection of its own: a read after a write sees it only once committed.
  storedPrefs() {
    return this.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('nightwatch-motel', 1);
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const get = db.transaction('prefs', 'readonly').objectStore('prefs').get('prefs.json');
        get.onsuccess = () => {
          db.close();
          resolve(get.result === undefined ? null : JSON.parse(get.result));
        };
        get.onerror = () => reject(get.error);
      };
    }));
  }

  // The game's state as the headless driver's `state` gives it, plus `busy`.
  async state() { return JSON.parse(await this.call('nw_test_state', 'string')); }

  // Runs until the game is no longer busy (no turn, fade or slide running).
  async idle(timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const s = await this.state();
      if (s && !s.busy && s.scene) return s;
      if (Date.now() > end) throw new Error(`still busy: ${JSON.stringify(s)}`);
      await this.waitForFrames((await this.clock()).frames + 1);
    }
  }

  // Runs until S more seconds of game time have passed.
  async waitGame(seconds) {
    const until = (await this.clock()).time + seconds;
    await this.evaluate((t) => new Promise((resolve) => {
      const look = () => (Module.ccall('nw_test_time', 'number', [], []) >= t ? resolve() : requestAnimationFrame(look));
      look();
    }), until);
  }

  // From the menu into the yard where a night begins, as a player goes: the
  // story door, the night's letter read for `read` seconds of game time
  // (then atLetter, when given, runs on the letter), a tap on the letter.
  // Each step is checked to reach its scene; the yard's state is returned.
  async toYard({ read = 3, atLetter, timeout = 20000 } = {}) {
    let s = await this.idle(timeout);
    assert.equal(s.scene, 'motel_day', 'the way to the yard starts on the menu');
    await this.tap('dver_play');
    s = await this.idle(timeout);
    assert.equal(s.scene, 'scene_mail', 'the story door leads to the letter');
    await this.waitGame(read);
    if (atLetter) await atLetter(s);
    await this.tap('ambience');
    s = await this.idle(timeout);
    assert.equal(s.scene, 'motel_center', 'a tap on the letter leads to the yard');
    return s;
  }

  setClock(seconds) { return this.call('nw_test_clock', 'string', ['number'], [seconds]); }

  // The page point (CSS pixels) of a screen fraction counted from the bottom left.
  async pagePoint(x, y) {
    const box = await this.page.locator('#canvas').boundingBox();
    return { x: box.x + x * box.width, y: box.y + (1 - y) * box.height };
  }

  // The page point a player touches to hit the node, checked to hit it.
  async pointOf(name) {
    const p = JSON.parse(await this.call('nw_test_point', 'string', ['string'], [name]));
    if (p.error) throw new Error(p.error);
    if (p.hit !== name) throw new Error(`a touch on ${name} hits ${p.hit}`);
    return this.pagePoint(p.x, p.y);
  }

  async tap(name) {
    const { x, y } = await this.pointOf(name);
    await this.page.touchscreen.tap(x, y);
    await this.settle();
  }

  // A few frames, so that the game has handled the last touch before a look at its state.
  async settle() { await this.waitForFrames((await this.clock()).frames + 3); }

  // A finger fling across half the screen in 0.15 s, from the node's point or
  // the centre. The touches go through the browser's own input (DevTools)
  // as a touch screen's do, each stamped with its time, a movement every
  // 15 ms: to the game the fling lasts 0.15 s however slowly these calls
  // arrive or the page draws its frames (a 2-core machine draws few).
  async swipe(dir, from) {
    const box = await this.page.locator('#canvas').boundingBox();
    const start = from ? await this.pointOf(from) : { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const [dx, dy] = { left: [-0.5, 0], right: [0.5, 0], up: [0, -0.5], down: [0, 0.5] }[dir];
    const steps = 10;
    const t0 = Date.now() / 1000;
    const at = (k) => [{ x: start.x + dx * box.width * k, y: start.y + dy * box.height * k, id: 3 }];
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0), timestamp: t0 });
    for (let i = 1; i <= steps; ++i) {
      await this.session.send('Input.dispatchTouchEvent', {
        type: 'touchMove', touchPoints: at(i / steps), timestamp: t0 + 0.015 * i,
      });
    }
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [], timestamp: t0 + 0.15 });
    await this.settle();
  }
}
