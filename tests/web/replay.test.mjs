// A session recorded in the browser plays back headless: the page opened with
// ?record is walked by touch from the opening through the menu and the
// letter into the yard, with a few turns and taps, to the 6:00 win and back
// to the menu; the Replay link's file is
// then played by the desktop build's binary, and its trace must show the
// same scenes, the same night's end and the same sounds in the same order as
// the browser's console did over the frames the file holds.
// NW_WEB_URL is the served build; NW_HOST_BUILD the desktop build (build/).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { GamePage, PHONE, launch } from './game_page.mjs';

const URL_BASE = process.env.NW_WEB_URL;
if (!URL_BASE) throw new Error('NW_WEB_URL must name the served web build');
const REPO = fileURLToPath(new URL('../..', import.meta.url));
const HOST = process.env.NW_HOST_BUILD ?? join(REPO, 'build');

let browser;
let dir;
before(async () => {
  browser = await launch();
  dir = mkdtempSync(join(tmpdir(), 'nw_web_replay_'));
});
after(async () => {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
});

// What a player sees and hears of a run, from trace lines of frames before `frames`.
function seen(lines, frames) {
  const within = lines.filter((l) => l.frame < frames);
  return {
    scenes: within.filter((l) => l.ev === 'scene').map((l) => `${l.name}${l.back ? ' back' : ''}`),
    loads: within.filter((l) => l.ev === 'load').map((l) => l.scene),
    ends: within.filter((l) => l.ev === 'end').map((l) => `${l.result} ${l.reason ?? ''}`),
    sounds: within.filter((l) => l.ev === 'sound').map((l) => l.name),
  };
}

test('a session recorded in the browser plays back headless to the same scenes, end and sounds', { timeout: 240000 }, async () => {
  const context = await browser.newContext({ ...PHONE, acceptDownloads: true });
  const game = await GamePage.open(context, new URL('?record&trace', URL_BASE).href);
  await game.firstFrame();
  const link = game.page.locator('#replay');
  assert.equal(await link.isVisible(), true, 'the page shows the Replay link');

  await game.pastIntro();
  let s = await game.toYard();
  // A few turns and taps in the yard, the phone up and a jar out.
  await game.swipe('left');
  await game.idle();
  await game.swipe('right');
  await game.idle();
  await game.swipe('up', 'label_cell_time');
  await game.idle();
  await game.tap('med');
  await game.waitGame(1);
  // Straight to 6:00 (the replay sets the clock again where it was set),
  // the win, and a tap back to the menu.
  assert.equal(await game.setClock(360), '');
  await game.line(/^trace .*"ev":"end"/, 30000);
  s = await game.idle();
  assert.equal(s.scene, 'screen_win');
  await game.waitGame(1);
  await game.tap('ambience');
  s = await game.idle();
  assert.equal(s.scene, 'motel_day');

  const [download] = await Promise.all([game.page.waitForEvent('download'), link.click()]);
  const file = join(dir, 'session.jsonl');
  await download.saveAs(file);
  assert.equal(download.suggestedFilename(), 'nightwatch-replay.jsonl');
  const web = game.lines.filter((t) => t.startsWith('trace ')).map((t) => JSON.parse(t.slice(6)));
  assert.deepEqual(game.errors, [], 'the page logged errors');
  await context.close();

  const text = readFileSync(file, 'utf8');
  const lines = text.trim().split('\n').map((l) => JSON.parse(l));
  assert.equal(lines[0].replay, 'nightwatch');
  assert.deepEqual([lines[0].width, lines[0].height], [PHONE.viewport.width, PHONE.viewport.height]);
  const frames = lines.at(-1).end;
  assert.ok(frames > 120, `the replay holds ${frames} frames`);
  assert.ok(lines.some((l) => l.pointer?.events?.some((e) => e[0] === 'move')), 'the flings are in it');
  assert.ok(lines.slice(1, -1).some((l) => l.dt !== undefined), 'each frame keeps its own time step');

  const trace = join(dir, 'headless.jsonl');
  execFileSync(join(HOST, 'src', 'nightwatch'),
    ['--headless', '--no-draw', '--assets', join(HOST, 'assets'), '--replay', file, '--trace', trace]);
  const headless = readFileSync(trace, 'utf8').trim().split('\n').map((l) => JSON.parse(l));

  const a = seen(web, frames);
  const b = seen(headless, frames);
  assert.ok(a.sounds.includes('voice1') && a.sounds.includes('salut'), 'the letter\'s voice and the fireworks');
  assert.deepEqual(a.ends, ['win '], 'the browser saw the win');
  assert.deepEqual(b.scenes, a.scenes, 'the scenes');
  assert.deepEqual(b.loads, a.loads, 'the application scenes');
  assert.deepEqual(b.ends, a.ends, 'the night\'s end');
  assert.deepEqual(b.sounds, a.sounds, 'the sounds, in order');
});
