// The start never freezes the page. The work that made long tasks on the
// page's main thread is done elsewhere or spread out: pictures are decoded by
// the browser's own decoders off the main thread, the level's scene files are
// parsed during the opening (its load then only builds nodes), and the start
// runs as several tasks while the browser compiles the shaders. The test
// checks that structure, and measures the tasks from navigation to the day
// menu with the browser's long-task observer: their lengths depend on the
// machine (a loaded 2-core one makes them several times longer), so they are
// reported, and held to 200 ms only with NW_WEB_LONG_TASKS=strict.
// NW_WEB_URL is the served build (scripts/test-web.sh serves it and sets it).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { PHONE, launch, warmedTab, watchLongTasks } from './game_page.mjs';

const URL_BASE = process.env.NW_WEB_URL;
if (!URL_BASE) throw new Error('NW_WEB_URL must name the served web build');

const LONG_TASK_MS = 200;

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The game in a warmed tab (warmedTab).
async function openWarmed(context, url) {
  const game = await warmedTab(context, url);
  await game.page.goto(url);
  return game;
}

test('no long task from navigation to the menu', { timeout: 90000 }, async (t) => {
  const context = await browser.newContext(PHONE);
  await watchLongTasks(context);
  await context.addInitScript(() => {
    // What the page hands its decoder: the pictures' bytes, posted to a worker.
    window.decoderPosts = 0;
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function(message, ...rest) {
      if (message && message.bytes instanceof ArrayBuffer) window.decoderPosts += 1;
      return post.call(this, message, ...rest);
    };
  });
  try {
    const game = await openWarmed(context, new URL('?trace', URL_BASE).href);
    await game.firstFrame();
    await game.pastIntro();
    await game.line(/^trace .*"ev":"scene".*"name":"motel_day"/);
    await game.waitForFrames((await game.clock()).frames + 10);
    assert.deepEqual(game.errors, [], 'the page logged errors');

    // Every picture so far came through the browser's decoder, none was
    // decoded by the program; the level's files came parsed.
    const start = JSON.parse(await game.call('nw_test_start', 'string'));
    const posts = await game.evaluate(() => window.decoderPosts);
    assert.equal(start.decodedHere, 0, `pictures decoded on the main thread: ${JSON.stringify(start)}`);
    assert.ok(start.decodedByBrowser >= 10, `pictures decoded by the browser: ${JSON.stringify(start)}`);
    assert.ok(posts >= start.decodedByBrowser, `${posts} pictures posted to the decoder's worker`);
    assert.ok(start.sceneFilesAhead >= 20, `scene files parsed ahead of the level's load: ${start.sceneFilesAhead}`);
    // The sounds so far were decoded by the browser too.
    assert.ok(start.clipsDecodedByBrowser >= 5, `sound clips decoded by the browser: ${JSON.stringify(start)}`);

    const tasks = await game.evaluate(() => window.longTasks);
    const longest = Math.max(0, ...tasks.map((task) => task.ms));
    t.diagnostic(`long tasks to the menu (start ms + duration ms): ${tasks.map((x) => `${x.start}+${x.ms}`).join(', ') || 'none'}`);
    t.diagnostic(`longest task: ${longest} ms`);
    if (process.env.NW_WEB_LONG_TASKS === 'strict') {
      assert.ok(longest <= LONG_TASK_MS, `a task of ${longest} ms held the page (${JSON.stringify(tasks)})`);
    }
  } finally {
    await context.close();
  }
});
