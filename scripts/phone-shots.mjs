// Screenshots of the web build as a phone shows it: 844 x 390 CSS pixels at
// 3 device pixels each (2532 x 1170), in Chromium: the menu, the yard with its
// door labels, the phone raised, and the prompt of a paused night.
//   node scripts/phone-shots.mjs URL OUT_DIR   (scripts/phone-shots.sh serves the build)
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { GamePage, PHONE, launch } from '../tests/web/game_page.mjs';

const [url, out] = process.argv.slice(2);
if (!url || !out) {
  console.error('usage: node scripts/phone-shots.mjs URL OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const browser = await launch();
try {
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 3 });
  const game = await GamePage.open(context, new URL('?trace', url).href);
  const shot = (name) => game.page.screenshot({ path: join(out, `${name}.png`) });
  await game.firstFrame();
  await game.pastIntro();
  await game.line(/^trace .*"ev":"scene".*"name":"motel_day"/);
  await game.idle();
  await game.waitGame(1);
  await shot('web_menu');
  await game.tap('dver_play');
  await game.idle();
  await game.waitGame(3);
  // A tap continues once the letter has shown enough of itself; slow frames
  // (3x the pixels in a software renderer) may want a second one.
  for (let i = 0; i < 10 && (await game.state()).scene !== 'motel_center'; ++i) {
    await game.tap('ambience');
    await game.idle();
    await game.waitGame(1);
  }
  await shot('web_yard');
  await game.tap('label_cell_time');
  await game.idle();
  await game.waitGame(0.5);
  await shot('web_phone_up');
  await game.setHidden(true);
  await game.setHidden(false);
  await game.page.locator('#resume.shown').waitFor();
  await shot('web_paused');
  const size = await game.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight], dpr: devicePixelRatio };
  });
  console.log(`canvas backing store ${size.width} x ${size.height} for ${size.css.join(' x ')} CSS px at ${size.dpr}x`);
} finally {
  await browser.close();
}
