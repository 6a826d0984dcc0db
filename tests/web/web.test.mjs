// The web build in a phone-shaped Chromium: loading, drawing, touch, sound,
// pausing and preferences. NW_WEB_URL is the served build (scripts/test-web.sh
// serves it and sets it).
import assert from 'node:assert/strict';
import { after, afterEach, before, test } from 'node:test';

import { GamePage, PHONE, launch } from './game_page.mjs';
import { decodePng } from './png.mjs';

const URL_BASE = process.env.NW_WEB_URL;
if (!URL_BASE) throw new Error('NW_WEB_URL must name the served web build');
const TRACED = new URL('?trace', URL_BASE).href;

let browser;
let context;
let pages = [];

before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function open(url = TRACED) {
  const game = await GamePage.open(context, url);
  pages.push(game);
  return game;
}

async function newContext() {
  context = await browser.newContext(PHONE);
  pages = [];
}

afterEach(async () => {
  const errors = pages.flatMap((game) => game.errors);
  const foreign = pages.flatMap((game) => game.foreign);
  await context?.close();
  context = null;
  assert.deepEqual(errors, [], 'the page logged errors');
  assert.deepEqual(foreign, [], 'the page fetched from elsewhere');
});

test('the loading screen shows its progress, then gives way to a drawn frame', { timeout: 60000 }, async () => {
  await newContext();
  // Holding the program back a moment keeps the loading screen up long
  // enough to be seen with part of the bytes counted.
  await context.route(/\/nightwatch\.wasm(\?|$)/, async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await route.continue();
  });
  await context.addInitScript(() => {
    window.progressSeen = [];
    new MutationObserver(() => {
      const bar = document.getElementById('loading');
      if (bar) window.progressSeen.push(Number(bar.getAttribute('aria-valuenow')));
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-valuenow'] });
  });
  const game = await open(URL_BASE);
  const loading = game.page.locator('#loading');
  assert.ok(await loading.isVisible(), 'no loading screen');
  assert.match(await loading.innerText(), /nightwatch\s+motel/i);

  await game.firstFrame();
  await game.page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).display === 'none');
  const progress = await game.evaluate(() => window.progressSeen);
  assert.ok(progress.some((p) => p > 0 && p < 100), `no partial progress in ${progress}`);
  assert.equal(progress.at(-1), 100);
  for (let i = 1; i < progress.length; i++) assert.ok(progress[i] >= progress[i - 1], `progress went back: ${progress}`);

  // What the screen shows is the game's frame: not one flat colour.
  const shot = decodePng(await game.page.locator('#canvas').screenshot());
  const colours = new Set();
  for (let i = 0; i < shot.rgba.length && colours.size < 64; i += 4 * 97) {
    colours.add(shot.rgba.readUInt32BE(i));
  }
  assert.ok(colours.size >= 16, `the canvas shows only ${colours.size} colours`);
});

test('the game and the page speak the browser\'s language', { timeout: 60000 }, async () => {
  context = await browser.newContext({ ...PHONE, locale: 'ru-RU' });
  pages = [];
  const game = await open();
  assert.match(await game.page.locator('#status').innerText(), /Загрузка|Запуск/);
  assert.match(await game.page.locator('#turn-text').innerText(), /Поверните телефон/);
  await game.line(/^web: language ru$/);
  await game.firstFrame();
});

test('a touch tap reaches the game and unlocks the sound', { timeout: 60000 }, async () => {
  await newContext();
  const game = await open();
  await game.firstFrame();
  assert.equal(await game.audioState(), 'suspended', 'sound ran before any touch');

  await game.page.touchscreen.tap(PHONE.viewport.width * 0.25, PHONE.viewport.height * 0.25);
  await game.line(/^trace .*"ev":"pointer".*"released":true/);
  const pointer = game.traces('pointer');
  const press = pointer.find((p) => p.pressed);
  assert.ok(press, 'the press did not reach the game');
  // Screen points count from the bottom left.
  assert.ok(Math.abs(press.x - 0.25) < 0.02 && Math.abs(press.y - 0.75) < 0.02, `tap landed at ${press.x}, ${press.y}`);

  await game.line(/^web: sound unlocked$/);
  assert.equal(await game.audioState(), 'running');
  // On a phone the first touch also takes the page to full screen.
  await game.page.waitForFunction(() => document.fullscreenElement === document.documentElement);
});

test('a press and a release between two frames both reach the game, and so does the mouse', { timeout: 60000 }, async () => {
  await newContext();
  const game = await open();
  await game.firstFrame();
  // Both events in one task: no frame can run between them.
  await game.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const rect = canvas.getBoundingClientRect();
    const touch = new Touch({ identifier: 7, target: canvas, clientX: rect.left + rect.width / 2, clientY: rect.top + rect.height / 2 });
    const send = (type, touches) => canvas.dispatchEvent(new TouchEvent(type, {
      touches, targetTouches: touches, changedTouches: [touch], bubbles: true, cancelable: true,
    }));
    send('touchstart', [touch]);
    send('touchend', []);
  });
  await game.line(/^trace .*"ev":"pointer"/);
  const [edge] = game.traces('pointer');
  assert.ok(edge.pressed && edge.released, `one frame saw ${JSON.stringify(edge)}`);
  assert.ok(Math.abs(edge.x - 0.5) < 0.02 && Math.abs(edge.y - 0.5) < 0.02);

  // The mouse is the same pointer.
  const released = game.page.waitForEvent('console', { predicate: (m) => /"ev":"pointer".*"released":true/.test(m.text()) });
  await game.page.mouse.click(PHONE.viewport.width * 0.75, PHONE.viewport.height * 0.5);
  await released;
  const click = game.traces('pointer').slice(1).find((p) => p.pressed);
  assert.ok(click && Math.abs(click.x - 0.75) < 0.02, `the click reached the game as ${JSON.stringify(click)}`);
  assert.equal(await game.evaluate(() => document.fullscreenElement), null, 'a page event or a click went full screen');
});

test('the game pauses while the page is hidden and resumes after', { timeout: 60000 }, async () => {
  await newContext();
  const game = await open();
  await game.firstFrame();
  await game.page.touchscreen.tap(100, 100);  // so that there is sound to pause
  await game.line(/^web: sound unlocked$/);

  await game.setHidden(true);
  await game.line(/^web: paused, the page is hidden$/);
  const hidden = await game.clock();
  assert.equal(await game.audioState(), 'suspended');
  // The browser keeps sending animation frames (the page is only marked
  // hidden), so any frame the game ran meanwhile would show here.
  await game.evaluate(() => new Promise((resolve) => {
    let left = 10;
    const next = () => (--left > 0 ? requestAnimationFrame(next) : resolve());
    requestAnimationFrame(next);
  }));
  assert.deepEqual(await game.clock(), hidden, 'frames ran while hidden');

  await game.setHidden(false);
  await game.line(/^web: resumed$/);
  await game.waitForFrames(hidden.frames + 1);
  const resumed = await game.clock();
  // The hidden time is not counted: the first frame after the return is one
  // nominal frame, and no later one exceeds a third of a second.
  const bound = 1 / 60 + (resumed.frames - hidden.frames - 1) / 3 + 1e-9;
  assert.ok(resumed.time - hidden.time <= bound, `game time jumped by ${resumed.time - hidden.time} s`);
  assert.equal(await game.audioState(), 'running');
  // Outside a night the return needs no tap, and losing focus pauses nothing.
  assert.ok(!(await game.page.locator('#resume').isVisible()), 'the menu asks for a tap to go on');
  await game.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  await game.waitForFrames(resumed.frames + 3);
  await game.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
});

test('an upright screen shows the prompt to turn the phone and pauses the game', { timeout: 60000 }, async () => {
  await newContext();
  const game = await open();
  await game.firstFrame();
  const prompt = game.page.locator('#turn');
  assert.ok(!(await prompt.isVisible()), 'the prompt shows in landscape');

  await game.page.setViewportSize({ width: PHONE.viewport.height, height: PHONE.viewport.width });
  await game.line(/^web: paused, the screen is upright$/);
  assert.ok(await prompt.isVisible(), 'no prompt upright');
  assert.match(await prompt.innerText(), /turn your phone/i);
  const upright = await game.clock();
  await game.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  assert.deepEqual(await game.clock(), upright, 'frames ran upright');

  await game.page.setViewportSize(PHONE.viewport);
  await game.line(/^web: resumed$/);
  await game.waitForFrames(upright.frames + 1);
  assert.ok(!(await prompt.isVisible()));
});

test('a preference written just before a reload survives it', { timeout: 60000 }, async () => {
  await newContext();
  const game = await open();
  await game.firstFrame();
  await game.setPref('web_test_reload', 4321, true);
  await game.page.reload();
  game.lines = [];
  await game.firstFrame();
  assert.equal(await game.getPref('web_test_reload'), 4321);
});

test('a preference written before the page is hidden survives the page being killed', { timeout: 60000 }, async () => {
  await newContext();
  const game = await open();
  await game.firstFrame();
  // Not flushed on its own: only the hide writes it.
  await game.setPref('web_test_hide', 777, false);
  assert.equal((await game.storedPrefs())?.web_test_hide, undefined, 'written before the hide');
  await game.setHidden(true);
  assert.equal((await game.storedPrefs())?.web_test_hide, 777, 'the hide did not write it');

  // A hidden page can be discarded without another event.
  const session = await context.newCDPSession(game.page);
  const crashed = game.page.waitForEvent('crash');
  session.send('Page.crash').catch(() => {});
  await crashed;
  pages = pages.filter((p) => p !== game);

  const again = await open();
  await again.firstFrame();
  assert.equal(await again.getPref('web_test_hide'), 777);
});
