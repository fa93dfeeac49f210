// The start of a first visit. The game's code comes gzip-compressed and the page unpacks it
// itself, so that a host that does not compress sends a third of the bytes: a host that unpacks
// .gz files on the way, and a browser that cannot unpack, still get the game, the page asking
// only for the files it reads. Before the module is in, the page shows the title as plain
// pictures, as the game's first frame then draws it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  PHONE, assertColour, assertQuiet, canvasPixels, decodePng, meanColour, openGame, state, waitFor,
  waitScreen, withOwnSite,
} from './support.mjs';

const CODE = ['vantorik-audio.js', 'vantorik.js', 'vantorik.wasm'];

for (const [road, options, before, asked] of [
  ['from a host that sends the .gz files gzip-encoded', { gzipEncoded: true }, null,
   CODE.map((name) => `${name}.gz`)],
  ['in a browser that cannot unpack', {}, () => { delete window.DecompressionStream; }, CODE],
]) {
  test(`the game starts ${road}`, () => withOwnSite({ serve: options, init: before },
                                                    async ({ server, page, seen }) => {
    await openGame(page, server.url);
    // What the page asked for up to its first frame (the service worker, later, keeps the
    // forms its own browser reads).
    const code = server.stats.log.map((e) => e.path.replace(/^\//, ''))
      .filter((name) => CODE.some((c) => name.startsWith(c))).sort();
    assert.deepEqual(code, asked, 'the game\'s code, each file once');
    assert.equal((await state(page)).screen, 'MainScreen');
    // The title's hills, which nothing passes over while its words and sun move in.
    assertColour(meanColour(await canvasPixels(page), [0.3, 0.86, 0.5, 0.88]), [76, 199, 106],
                 30, 'the hills of the title');
    await waitScreen(page, 'LevelScreen');
    assertQuiet(seen);
  }));
}

// The game's first frame, read back the moment it is drawn (rows from the top), before the
// title's words have moved.
function keepFirstFrame() {
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    if (name === 'vantorik-first-frame') {
      const canvas = document.getElementById('canvas');
      const gl = canvas.getContext('webgl');
      const { width, height } = canvas;
      const pixels = new Uint8Array(width * height * 4);
      gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      const rows = new Uint8Array(pixels.length);
      for (let y = 0; y < height; ++y) {
        rows.set(pixels.subarray((height - 1 - y) * width * 4, (height - y) * width * 4),
                 y * width * 4);
      }
      window.firstFrame = { width, height, data: Array.from(rows) };
    }
    return mark(name, ...rest);
  };
}

const WIDE = { viewport: { width: 1280, height: 800 } };
for (const [name, options, shown] of [
  ['on a phone the title shows as plain pictures before the module, as its first frame will '
   + 'draw it', PHONE, true],
  ['on a tablet-shaped window the same', { ...WIDE, deviceScaleFactor: 2 }, true],
  ['a small window at one pixel a CSS pixel, where the pictures would be shrunk, keeps the '
   + 'loading cover instead', WIDE, false],
]) {
  test(name, () => withOwnSite({ context: options }, async ({ server, page, seen }) => {
    await page.addInitScript(keepFirstFrame);
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/vantorik.wasm.gz?*', async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(`${server.url}?seed=1`);
    if (!shown) {
      await waitFor(page, () => performance.getEntriesByName('vantorik-pack').length > 0);
      await page.waitForTimeout(300);
      assert.equal(await page.locator('#title-picture').count(), 0);
      assert.equal(await page.locator('#loading').isVisible(), true, 'the loading cover stays');
      release();
      await page.waitForFunction(() => window.firstFrame);
      assertQuiet(seen);
      return;
    }
    await waitFor(page, () => document.getElementById('title-picture') !== null);
    assert.equal(await page.locator('#loading').isVisible(), false, 'no loading cover over it');
    const box = await page.locator('#canvas').boundingBox();
    const picture = decodePng(await page.screenshot({ clip: box }));

    release();
    await page.waitForFunction(() => window.firstFrame);
    assert.equal(await page.locator('#title-picture').count(), 0, 'gone with the first frame');
    const frame = await page.evaluate(() => window.firstFrame);
    assert.deepEqual([picture.width, picture.height], [frame.width, frame.height]);
    // The browser's filter and the GPU's sampling round apart by a few levels at the words'
    // edges; a picture out of place by a pixel differs by a hundred and more there.
    let worst = 0;
    let apart = 0;
    for (let i = 0; i < frame.data.length; i += 4) {
      const d = Math.max(...[0, 1, 2].map((c) => Math.abs(picture.data[i + c] - frame.data[i + c])));
      worst = Math.max(worst, d);
      if (d > 2) apart += 1;
    }
    const share = apart / (frame.width * frame.height);
    assert.ok(worst <= 12 && share < 0.01,
              `the picture and the first frame differ by up to ${worst} in ${apart} pixels`);
    assertQuiet(seen);
  }));
}
