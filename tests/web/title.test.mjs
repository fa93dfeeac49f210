// The title in the browser: drawn on WebGL in device pixels, before the sounds are in, in a
// portrait box on a wide window, and drawn again after the WebGL context is lost.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  assertColour, assertQuiet, canvasPixels, frames, meanColour, newPage, openGame, shot,
  siteAndBrowser, state, waitFor,
} from './support.mjs';

const site = siteAndBrowser();

// Where the title's background shows for sure, whatever its words are doing: the sky at the
// top, the sun, the hills at the bottom left.
function assertTitle(image) {
  assertColour(meanColour(image, [0.45, 0.0, 0.55, 0.02]), [109, 198, 255], 30, 'the sky');
  assertColour(meanColour(image, [0.8, 0.1, 0.86, 0.13]), [255, 210, 63], 30, 'the sun');
  assertColour(meanColour(image, [0.06, 0.9, 0.09, 0.95]), [76, 199, 106], 30, 'the hills');
}

test('the title draws in device pixels before any sound has arrived', async () => {
  const { context, page, seen } = await newPage(site.browser);
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/sounds/**', async (route) => {
    await held;
    await route.continue();
  });

  await openGame(page, site.server.url);
  const shown = await state(page);
  assert.equal(shown.screen, 'MainScreen');
  assert.deepEqual(shown.frame, [780, 1688], 'the frame is the canvas in device pixels');
  await frames(page, 60);
  assert.deepEqual((await state(page)).canvas, [780, 1688]);
  assertTitle(await canvasPixels(page));
  await shot(page, 'web-title.png');

  // The sounds follow behind the title, every one of them.
  release();
  await waitFor(page, () => {
    const audio = window.vantorik.audio();
    return audio.bytes.size === audio.sounds.size - 1;
  });
  const fetched = await page.evaluate(async () => {
    const results = await Promise.allSettled([...window.vantorik.audio().bytes.values()]);
    return results.filter((r) => r.status === 'fulfilled' && r.value.byteLength > 0).length;
  });
  assert.equal(fetched, await page.evaluate(() => window.vantorik.audio().sounds.size - 1));
  assertQuiet(seen);
  await context.close();
});

test('a wide window shows the game in a portrait box of its own shape', async () => {
  const { context, page, seen } = await newPage(
    site.browser, { context: { viewport: { width: 1280, height: 800 } } });
  await openGame(page, site.server.url);
  const box = await page.locator('#canvas').boundingBox();
  assert.deepEqual(box, { x: 340, y: 0, width: 600, height: 800 });
  assert.deepEqual((await state(page)).frame, [600, 800]);
  await frames(page, 30);
  assertTitle(await canvasPixels(page));
  assertQuiet(seen);
  await context.close();
});

test('a lost WebGL context is restored with every picture', async () => {
  const { context, page, seen } = await newPage(site.browser);
  await openGame(page, site.server.url);
  await frames(page, 30);

  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl');
    window.loseContext = gl.getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await waitFor(page, () => window.vantorik.state().contextLost);
  await frames(page, 10); // the game goes on without drawing
  await page.evaluate(() => window.loseContext.restoreContext());
  await waitFor(page, () => {
    const s = window.vantorik.state();
    return s.restores === 1 && !s.contextLost;
  });
  await frames(page, 10);
  assertTitle(await canvasPixels(page));
  assertQuiet(seen);
  await context.close();
});
