// What a first visit downloads: the title comes with a small pack of its own, the menu's
// follows as soon as it is in (the title waits only for that one), then everything else (an
// activity tapped before its pictures waits for them), and the service worker keeps what the
// page fetched rather than fetching it again.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import {
  PHONE, assertColour, assertQuiet, canvasPixels, click, frames, launch, meanColour, openGame,
  settle, siteServer, state, waitFor, waitScreen, watchConsole,
} from './support.mjs';

test('on a slow line the title waits only for the menu\'s pack, and an activity tapped before '
     + 'its pictures opens once they are in', async () => {
  const server = await siteServer();
  const browser = await launch();
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const seen = watchConsole(page);
  // A slow phone's line: 1.6 Mbit/s, 150 ms each way.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 100000,
  });
  // The menu's pictures: the first try is cut off, the second held until let go. The rest
  // of the game's pictures: held until let go.
  const held = {};
  const hold = (name) => new Promise((resolve) => { held[name] = resolve; });
  const menuHeld = hold('menu');
  const restHeld = hold('rest');
  let menuTries = 0;
  await page.route('**/vantorik-menu.pack?*', async (route) => {
    menuTries += 1;
    if (menuTries === 1) return route.abort('connectionreset');
    await menuHeld;
    return route.continue();
  });
  await page.route('**/vantorik.pack?*', async (route) => {
    await restHeld;
    return route.continue();
  });
  try {
    await openGame(page, server.url);
    const before = await page.evaluate(() => {
      const at = window.vantorik.firstFrameAt();
      return performance.getEntriesByType('resource').filter((e) => e.startTime < at)
        .map((e) => decodeURIComponent(new URL(e.name).pathname).replace(/^\//, '')).sort();
    });
    // (Chromium may fetch the page's icon early: that is the browser's own doing. The menu's
    // pack is asked for as soon as the title's is in, which may be before the first frame.)
    assert.deepEqual(before.filter((f) => !f.startsWith('icons/') && f !== 'vantorik-menu.pack'),
                     ['vantorik-audio.js.gz', 'vantorik-title.pack', 'vantorik.js.gz',
                      'vantorik.wasm.gz'],
                     'only the title\'s pack before the first frame');
    // Past the title's four seconds: the title stays, its sun on screen, and taps do nothing.
    await frames(page, 300);
    await click(page, 384, 512);
    await frames(page, 30);
    assert.equal((await state(page)).screen, 'MainScreen');
    assert.equal(await page.evaluate(() => window.vantorik.menuArrived()), false);
    assert.equal(await page.locator('#waiting').isVisible(), true, 'a spinner says so');
    assertColour(meanColour(await canvasPixels(page), [0.8, 0.1, 0.86, 0.13]), [255, 210, 63], 30,
                 'the sun of the title');
    assert.ok(menuTries >= 2, 'the cut-off pack is asked for again');

    // The menu comes with its own pack, the activities' pictures still on their way.
    held.menu();
    await waitScreen(page, 'LevelScreen', 30000);
    assert.equal(await page.evaluate(() => window.vantorik.filesArrived()), false);
    assert.equal(await page.locator('#waiting').isVisible(), false);
    await settle(page);
    // The first activity, tapped before its pictures: the spinner turns on its button, the
    // menu stays, and nothing is lost.
    await click(page, 373, 790);
    await frames(page, 60);
    assert.equal((await state(page)).screen, 'LevelScreen');
    const sign = await page.locator('#waiting').boundingBox();
    const button = await page.locator('#canvas').boundingBox();
    assert.ok(sign && Math.abs(sign.y + sign.height / 2 - (button.y + (1 - 790 / 1024)
                                                           * button.height)) < 60,
              'the spinner turns on the button tapped');
    held.rest();
    await waitScreen(page, 'PlayArea_1_LevelScreen', 30000);
    assert.equal(await page.locator('#waiting').isVisible(), false);
    await settle(page);
    await click(page, 127, 715);
    await waitScreen(page, 'PlayArea_1');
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

// What a browser that can unpack does not read: the plain pack and the game's code as it is.
const UNREAD = ['vantorik-plain.pack', 'vantorik.wasm', 'vantorik.js', 'vantorik-audio.js'];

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
        .map(fileOf))].filter((f) => !UNREAD.includes(f)).sort();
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
      // Everything the worker keeps was fetched, and the worker, but not the files this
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
