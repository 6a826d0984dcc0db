// The road through a night walked with a finger in a phone-shaped Chromium:
// the menu, the letter, the yard with the phone, a jar out and back, the
// 6:00 win and the way back, then the progress found again after a reload.
// NW_WEB_URL is the served build; with NW_WEB_SHOTS=DIR the walk leaves a
// screenshot of each step there.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';

import { GamePage, PHONE, SLOW_4G, launch } from './game_page.mjs';

const URL_BASE = process.env.NW_WEB_URL;
if (!URL_BASE) throw new Error('NW_WEB_URL must name the served web build');
const TRACED = new URL('?trace', URL_BASE).href;
const SHOTS = process.env.NW_WEB_SHOTS;

let browser;
let context;
let game;

before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

afterEach(async () => {
  const errors = game?.errors ?? [];
  await context?.close();
  context = null;
  game = null;
  assert.deepEqual(errors, [], 'the page logged errors');
});

async function start() {
  context = await browser.newContext(PHONE);
  game = await GamePage.open(context, TRACED);
  await game.firstFrame();
  await game.pastIntro();
  return game.idle();
}

async function shot(name) {
  if (!SHOTS) return;
  mkdirSync(SHOTS, { recursive: true });
  writeFileSync(join(SHOTS, `${name}.png`), await game.page.locator('#canvas').screenshot());
}

const shown = () => game.traces('scene').map((s) => s.name);
const played = (name) => game.traces('sound').some((s) => s.name === name);

test('a story night from the menu to the win and back, by touch', { timeout: 240000 }, async () => {
  let s = await start();
  assert.equal(s.scene, 'motel_day');
  assert.equal(s.level, 1);
  await shot('01_menu');

  // Night 1 alone is open: a swipe does not turn the menu.
  await game.swipe('left');
  s = await game.idle();
  assert.equal(s.back, false, 'the menu turned with only night 1 open');

  s = await game.toYard({
    atLetter: async () => {
      await shot('02_letter');
      assert.ok(played('voice1') && played('tick'), 'the letter is read and typed aloud');
    },
  });
  assert.equal(s.mode, 'story');
  assert.equal(s.phone_up, false);
  assert.ok(s.clock > 0, 'the clock is not running');
  await shot('03_yard');

  await game.swipe('left');
  s = await game.idle();
  assert.equal(s.back, true, 'a swipe did not turn the yard');
  await game.swipe('right');
  s = await game.idle();
  assert.equal(s.back, false);

  await game.swipe('up', 'label_cell_time');
  s = await game.idle();
  assert.equal(s.phone_up, true, 'a fling up did not raise the phone');
  await shot('04_phone_up');

  await game.tap('med');
  s = await game.idle();
  assert.equal(s.honey, 2, 'the jar button put out no jar');
  await shot('05_jar_out');
  await game.tap('honey');
  s = await game.idle();
  assert.equal(s.honey, 3, 'a tap on the jar did not take it back');

  await game.swipe('down', 'cell_body');
  s = await game.idle();
  assert.equal(s.phone_up, false, 'a fling down did not lower the phone');

  assert.equal(await game.setClock(360), '');  // straight to 6:00, before the night's first event is due
  await game.line(/^trace .*"ev":"end"/, 30000);
  s = await game.idle();
  assert.equal(s.scene, 'screen_win');
  assert.equal(s.level, 2);
  assert.ok(played('clock') && played('salut'), 'no clock strike or fireworks');
  await game.waitGame(1);
  await shot('06_win');

  await game.tap('ambience');
  await game.line(/^trace .*"ev":"load".*"scene":"Level"/);
  s = await game.idle();
  assert.equal(s.scene, 'motel_day');
  assert.deepEqual(shown(), ['motel_day', 'scene_mail', 'motel_center', 'screen_win', 'motel_day']);

  // The progress is kept: after a reload night 2 is open and its door leads to its letter.
  await game.page.reload();
  game.lines = [];
  await game.firstFrame();
  await game.pastIntro();
  s = await game.idle();
  assert.equal(s.level, 2);
  await game.tap('dver_play');
  s = await game.idle();
  assert.equal(s.night, 2);
  assert.ok(played('voice2'));
});

test('with night 3 open the menu turns, the survival door shows its calendar and the bestiary its kinds', { timeout: 240000 }, async () => {
  await start();
  await game.setPref('level', 3, true);
  await game.page.reload();
  game.lines = [];
  await game.firstFrame();
  await game.pastIntro();
  let s = await game.idle();
  assert.equal(s.level, 3);

  await game.swipe('left');
  s = await game.idle();
  assert.equal(s.back, true, 'the menu did not turn with night 3 open');
  await shot('07_menu_turned');
  await game.swipe('right');
  s = await game.idle();
  assert.equal(s.back, false);
  await shot('08_menu_night3');

  // The first time, the survival door says survival is open; then it opens the calendar.
  await game.tap('dver_survival');
  s = await game.idle();
  assert.equal(s.scene, 'motel_day');
  await game.tap('dver_survival');
  s = await game.idle();
  assert.equal(s.scene, 'scene_mail');
  assert.equal(s.mode, 'survival');
  await game.waitGame(1);
  await shot('09_calendar');
  await game.page.reload();
  game.lines = [];
  await game.firstFrame();
  await game.pastIntro();
  await game.idle();

  await game.tap('dver_shop');
  s = await game.idle();
  assert.equal(s.scene, 'screen_bestiary');
  await shot('10_bestiary');
  await game.swipe('left');
  await game.idle();
  await shot('11_bestiary_next');
  await game.tap('label_bestclose');
  await game.line(/^trace .*"ev":"load".*"scene":"Level"/);
  s = await game.idle();
  assert.equal(s.scene, 'motel_day');
});

test('a night stops while the page is hidden or loses focus and goes on at a tap', { timeout: 240000 }, async () => {
  await start();
  let s = await game.toYard();
  const prompt = game.page.locator('#resume');
  assert.ok(!(await prompt.isVisible()), 'a prompt before any pause');
  // The browser keeps sending animation frames (the page is only marked
  // hidden or unfocused), so any frame the game ran meanwhile would show.
  const frames = (n) => game.evaluate((left) => new Promise((resolve) => {
    const next = () => (--left > 0 ? requestAnimationFrame(next) : resolve());
    requestAnimationFrame(next);
  }), n);

  for (const [hide, show, why] of [
    [() => game.setHidden(true), () => game.setHidden(false), /^web: paused, the page is hidden$/],
    [() => game.evaluate(() => window.dispatchEvent(new FocusEvent('blur'))),
      () => game.evaluate(() => window.dispatchEvent(new FocusEvent('focus'))), /^web: paused, the window lost focus$/],
  ]) {
    game.lines = [];
    await hide();
    await game.line(why);
    const paused = await game.clock();
    const clock = (await game.state()).clock;
    assert.equal(await game.audioState(), 'suspended', 'the night\'s sounds go on');
    await frames(10);
    assert.deepEqual(await game.clock(), paused, 'frames ran while paused');

    // Back: the night still waits, behind the prompt, for a tap.
    await show();
    await game.line(/^web: waiting for a tap to go on$/);
    await frames(10);
    assert.deepEqual(await game.clock(), paused, 'the night went on before the tap');
    assert.ok(await prompt.isVisible(), 'no prompt to go on');
    assert.equal((await game.state()).clock, clock, 'the night clock moved');
    await shot(`12_paused_${game.lines.some((l) => /hidden/.test(l)) ? 'hidden' : 'focus'}`);

    const box = await prompt.boundingBox();
    await game.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await game.line(/^web: resumed$/);
    await game.waitForFrames(paused.frames + 5);
    assert.ok(!(await prompt.isVisible()), 'the prompt stays after the tap');
    assert.ok((await game.state()).clock > clock, 'the night clock does not run again');
    assert.equal(await game.audioState(), 'running');
  }
  s = await game.idle();
  assert.equal(s.scene, 'motel_center', 'the tap on the prompt reached the game');
  assert.equal(s.phone_up, false);
});

test('on a slow 4G network the first tap is heard and the letter waits behind the sign, not on black', { timeout: 240000 }, async () => {
  context = await browser.newContext(PHONE);
  // The road's package (the letter, the yard, their sounds) is held back
  // until the player has tapped the story door: on a slow network it can
  // come after the first tap, and the opening no longer hides that.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await context.route(/\/road\.data/, async (route) => {
    await held;
    await route.continue();
  });
  game = await GamePage.open(context, TRACED, { network: SLOW_4G });
  await game.firstFrame();
  await game.pastIntro();
  let s = await game.idle(60000);
  assert.ok(!game.lines.some((l) => /^web: resources arrived: road$/.test(l)));
  s = await game.toYard({
    read: 0,
    timeout: 60000,
    atLetter: async () => {
      await game.line(/^web: waiting for pictures$/, 60000);
      assert.ok(!played('voice1'), 'the voice played before its clip came');
      await shot('13_letter_waiting');
      release();
      await game.line(/^web: resources arrived: road$/, 60000);
      await game.line(/^web: pictures in place$/, 60000);
      await game.waitGame(1);
      await shot('14_letter_arrived');
      for (const sound of ['lock', 'voice1', 'tick']) assert.ok(played(sound), `the ${sound} sound was never heard`);
      // Each once: a clip asked for while on its way is kept once.
      assert.equal(game.traces('sound').filter((t) => t.name === 'voice1').length, 1);
      await game.waitGame(2);
    },
  });
  await game.swipe('up', 'label_cell_time');
  s = await game.idle(60000);
  assert.equal(s.phone_up, true, 'a fling up did not raise the phone');
});
