// The game's code comes gzip-compressed and the page unpacks it itself, so that a host that
// does not compress sends a third of the bytes: a host that unpacks .gz files on the way, and
// a browser that cannot unpack, still get the game, the page asking only for the files it
// reads.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  PHONE, assertColour, assertQuiet, canvasPixels, launch, meanColour, openGame, siteServer,
  state, waitScreen, watchConsole,
} from './support.mjs';

const CODE = ['vantorik-audio.js', 'vantorik.js', 'vantorik.wasm'];

for (const [road, options, before, asked] of [
  ['from a host that sends the .gz files gzip-encoded', { gzipEncoded: true }, null,
   CODE.map((name) => `${name}.gz`)],
  ['in a browser that cannot unpack', {}, () => { delete window.DecompressionStream; }, CODE],
]) {
  test(`the game starts ${road}`, async () => {
    const server = await siteServer(options);
    const browser = await launch();
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const seen = watchConsole(page);
    try {
      if (before) await page.addInitScript(before);
      await openGame(page, server.url);
      // What the page asked for up to its first frame (the service worker, later, keeps the
      // forms its own browser reads).
      const code = server.stats.log.map((e) => e.path.replace(/^\//, ''))
        .filter((name) => CODE.some((c) => name.startsWith(c))).sort();
      assert.deepEqual(code, asked, 'the game\'s code, each file once');
      assert.equal((await state(page)).screen, 'MainScreen');
      assertColour(meanColour(await canvasPixels(page), [0.8, 0.1, 0.86, 0.13]), [255, 210, 63],
                   30, 'the sun of the title');
      await waitScreen(page, 'LevelScreen');
      assertQuiet(seen);
    } finally {
      await context.close();
      await browser.close();
      await server.close();
    }
  });
}
