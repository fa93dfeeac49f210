// What a first visit downloads: the title comes with a small pack of its own, everything else
// follows behind it (the menu waits for it), and the service worker keeps what the page
// fetched rather than fetching it again.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import {
  PHONE, assertColour, assertQuiet, canvasPixels, click, frames, launch, meanColour, openGame,
  settle, siteServer, state, toFlashCards, waitFor, waitScreen, watchConsole,
} from './support.mjs';

test('the title shows before the rest arrives, and the menu waits for it', async () => {
  const server = await siteServer();
  const browser = await launch();
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const seen = watchConsole(page);
  // The rest of the pictures: the first try is cut off, the second held until let go.
  let tries = 0;
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/vantorik.pack?*', async (route) => {
    tries += 1;
    if (tries === 1) return route.abort('connectionreset');
    await held;
    return route.continue();
  });
  try {
    await openGame(page, server.url);
    const before = await page.evaluate(() => {
      const at = window.vantorik.firstFrameAt();
      return performance.getEntriesByType('resource').filter((e) => e.startTime < at)
        .map((e) => decodeURIComponent(new URL(e.name).pathname).replace(/^\//, '')).sort();
    });
    // (Chromium may fetch the page's icon early: that is the browser's own doing.)
    assert.deepEqual(before.filter((f) => !f.startsWith('icons/')), ['vantorik-audio.js', 'vantorik-title.pack', 'vantorik.js',
                              'vantorik.wasm'], 'only the title\'s pack before the first frame');
    // Past the title's four seconds: the title stays, its sun on screen, and taps do nothing.
    await frames(page, 300);
    await click(page, 384, 512);
    await frames(page, 30);
    assert.equal((await state(page)).screen, 'MainScreen');
    assert.equal(await page.evaluate(() => window.vantorik.filesArrived()), false);
    assert.equal(await page.locator('#waiting').isVisible(), true, 'a spinner says so');
    assertColour(meanColour(await canvasPixels(page), [0.8, 0.1, 0.86, 0.13]), [255, 210, 63], 30,
                 'the sun of the title');
    assert.ok(tries >= 2, 'the cut-off pack is asked for again');

    release();
    await waitScreen(page, 'LevelScreen');
    assert.equal(await page.locator('#waiting').isVisible(), false);
    await settle(page);
    // The menu and an activity work with what came behind the title.
    await toFlashCards(page);
    await frames(page, 30);
    const s = await state(page);
    assert.ok(s.quads > 3, `the flash cards draw (${s.quads} quads)`);
    // A cut-off download is the one thing the console may say about it.
    assertQuiet({ ...seen, errors: seen.errors.filter((e) => !/ERR_CONNECTION_RESET/.test(e)) });
  } finally {
    await context.close();
    await browser.close();
    await server.close();
  }
});

// A host that sends no cache headers is where a second download used to cost most.
for (const [host, options] of [['with revalidation', {}],
                               ['that sends no cache headers', { cacheHeaders: false }]]) {
  test(`a first visit from a host ${host} fetches each file once`, async () => {
    const server = await siteServer(options);
    const browser = await launch();
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const seen = watchConsole(page);
    try {
      await openGame(page, server.url);
      await waitFor(page, () => navigator.serviceWorker.controller !== null, undefined, 30000);
      // The page is one file, asked for as the folder or by its name.
      const fileOf = (p) => decodeURIComponent(p).replace(/^\.?\//, '') || 'index.html';
      const worker = await readFile(path.join(server.dir, 'sw.js'), 'utf8');
      const files = [...new Set(JSON.parse(/const FILES = (\[[^\]]*\])/.exec(worker)[1])
        .map(fileOf))].filter((f) => f !== 'vantorik-plain.pack').sort();
      const cached = await page.evaluate(async () => {
        const [name] = await caches.keys();
        const cache = await caches.open(name);
        return (await cache.keys()).map((r) => new URL(r.url).pathname);
      });

      const counts = new Map();
      for (const entry of server.stats.log) {
        const file = fileOf(entry.path);
        counts.set(file, (counts.get(file) || 0) + 1);
      }
      const twice = [...counts].filter(([, n]) => n > 1);
      assert.deepEqual(twice, [], 'asked for more than once');
      // Everything the worker keeps was fetched, and the worker, but not the pack this
      // browser does not read.
      assert.deepEqual([...counts.keys()].sort(), [...files, 'sw.js'].sort());
      assert.deepEqual([...new Set(cached.map(fileOf))].sort(), files, 'the worker keeps all');
      assertQuiet(seen);
    } finally {
      await context.close();
      await browser.close();
      await server.close();
    }
  });
}
