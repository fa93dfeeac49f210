// Frames in the browser: a screen that stands still makes no GL call and asks for no animation
// frame, a tap wakes it within a frame, and a screen that moves runs at the display's rate.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  PHONE, assertQuiet, click, openGame, settle, siteAndBrowser, state, waitScreen, watchConsole,
} from './support.mjs';

const site = siteAndBrowser();

// Counts, from the page's first script on, the WebGL calls that draw or clear and the
// animation frames asked for.
function countCalls() {
  window.counted = { gl: 0, frames: 0 };
  const gl = WebGLRenderingContext.prototype;
  for (const name of ['drawElements', 'drawArrays', 'clear']) {
    const call = gl[name];
    gl[name] = function (...args) {
      window.counted.gl += 1;
      return call.apply(this, args);
    };
  }
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    window.counted.frames += 1;
    return ask(callback);
  };
}
const counted = (page) => page.evaluate(() => ({ ...window.counted }));

test('a still menu makes no GL call and asks for no frame; a tap answers at once', async () => {
  const context = await site.browser.newContext(PHONE);
  await context.addInitScript(countCalls);
  const page = await context.newPage();
  const seen = watchConsole(page);
  await openGame(page, site.server.url);
  await waitScreen(page, 'LevelScreen');
  await settle(page, 2);

  const before = await counted(page);
  await page.waitForTimeout(3000);
  const after = await counted(page);
  assert.equal(after.gl - before.gl, 0, 'GL calls on the still menu');
  assert.ok(after.frames - before.frames <= 2, `${after.frames - before.frames} frames asked for`);

  // The tap is drawn within a frame or two of the display's, and it opens the categories.
  const drawn = (await state(page)).drawnFrames;
  await click(page, 373, 790);
  await page.waitForFunction((n) => window.vantorik.state().drawnFrames > n, drawn,
                             { timeout: 100, polling: 'raf' });
  await waitScreen(page, 'PlayArea_1_LevelScreen');
  assertQuiet(seen);
  await context.close();
});

// The title's word fades out and in for 0.4 s of every 0.9 s and stands still between: while
// it fades, every animation frame of the display draws.
test('the title is drawn at the display\'s rate while it moves', async () => {
  const context = await site.browser.newContext(PHONE);
  const page = await context.newPage();
  await openGame(page, site.server.url);
  const { ticks, streak } = await page.evaluate(() => new Promise((resolve) => {
    let ticks = 0;
    let run = 0;
    let streak = 0;
    let last = window.vantorik.state().drawnFrames;
    const until = performance.now() + 1800;
    const tick = () => {
      const drawn = window.vantorik.state().drawnFrames;
      run = drawn > last ? run + 1 : 0;
      streak = Math.max(streak, run);
      last = drawn;
      ticks += 1;
      if (performance.now() < until) requestAnimationFrame(tick);
      else resolve({ ticks, streak });
    };
    requestAnimationFrame(tick);
  }));
  // 0.4 s of 1.8 s is 22 % of the display's frames in one stretch; allow for a missed one.
  assert.ok(streak >= ticks * 0.15, `${streak} frames drawn in a row of ${ticks}`);
  await context.close();
});
