// What a first visit downloads: the title comes with a small pack of its own, the menu's
// follows as soon as it is in (the title waits only for that one), then one pack per activity
// in the menu's order (an activity tapped before its pack waits for it, nothing else does),
// and the service worker keeps what the page fetched rather than fetching it again.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import {
  assertColour, assertQuiet, canvasPixels, click, frames, meanColour, openGame, settle, state,
  waitFor, waitScreen, withOwnSite,
} from './support.mjs';

// The activities' buttons on the menu (design points): body parts, five senses, the alphabet.
const CARDS = [373, 790];
const ALPHABET = [373, 440];

test('on a slow line the title waits only for the menu\'s pack, and an activity tapped before '
     + 'its pack opens once it is in',
     () => withOwnSite({}, async ({ server, context, page, seen }) => {
  // A slow phone's line: 1.6 Mbit/s, 150 ms each way.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 100000,
  });
  // The menu's pack: the first try is cut off, the second held until let go. The first
  // activity's pack: held until let go; the alphabet's (the third activity's) too, and every
  // pack after it waits behind that one.
  const held = {};
  const hold = (name) => new Promise((resolve) => { held[name] = resolve; });
  const menuHeld = hold('menu');
  const cardsHeld = hold('cards');
  const alphabetHeld = hold('alphabet');
  let menuTries = 0;
  const asked = [];
  await page.route('**/vantorik-menu.pack?*', async (route) => {
    menuTries += 1;
    if (menuTries === 1) return route.abort('connectionreset');
    await menuHeld;
    return route.continue();
  });
  await page.route(/vantorik-\d+\.pack\?/, async (route) => {
    const name = new URL(route.request().url()).pathname.replace(/^\//, '');
    asked.push(name);
    if (name === 'vantorik-1.pack') await cardsHeld;
    if (name === 'vantorik-3.pack') await alphabetHeld;
    return route.continue();
  });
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
  assert.deepEqual(asked, [], 'no activity\'s pack before the menu\'s');

  // The menu comes with its own pack, every activity's still on its way.
  held.menu();
  await waitScreen(page, 'LevelScreen', 30000);
  assert.ok(await page.evaluate(() => window.vantorik.packsIn()
                                <= window.vantorik.packs().indexOf('vantorik-1.pack')));
  assert.equal(await page.locator('#waiting').isVisible(), false);
  await settle(page);
  // The first activity, tapped before its pack: the spinner turns on its button, the menu
  // stays, and the tap is kept.
  await click(page, ...CARDS);
  await frames(page, 60);
  assert.equal((await state(page)).screen, 'LevelScreen');
  const sign = await page.locator('#waiting').boundingBox();
  const canvas = await page.locator('#canvas').boundingBox();
  assert.ok(sign && Math.abs(sign.y + sign.height / 2 - (canvas.y + (1 - CARDS[1] / 1024)
                                                         * canvas.height)) < 60,
            'the spinner turns on the button tapped');
  held.cards();
  await waitScreen(page, 'PlayArea_1_LevelScreen', 30000);
  assert.equal(await page.locator('#waiting').isVisible(), false);
  // Its own pack is enough: the alphabet's and every later one are still on their way.
  assert.ok(await page.evaluate(() => window.vantorik.packsIn()
                                <= window.vantorik.packs().indexOf('vantorik-3.pack')));
  await settle(page);
  const s = await state(page);
  assert.ok(s.quads > 3, `the categories draw (${s.quads} quads)`);

  // Back on the menu, the alphabet's pack still held: its tap waits for it, and it opens
  // once the pack is in, the packs after it following.
  await click(page, 53, 974);
  await waitScreen(page, 'LevelScreen', 30000);
  await settle(page);
  assert.ok(await page.evaluate(() => window.vantorik.packsIn() < window.vantorik.packs().length));
  await click(page, ...ALPHABET);
  await frames(page, 60);
  assert.equal((await state(page)).screen, 'LevelScreen');
  assert.equal(await page.locator('#waiting').isVisible(), true);
  held.alphabet();
  await waitScreen(page, 'PlayArea8_ABCD', 30000);
  assert.equal(await page.locator('#waiting').isVisible(), false);
  await waitFor(page, () => window.vantorik.filesArrived(), undefined, 30000);
  const packs = await page.evaluate(() => window.vantorik.packs());
  assert.deepEqual(asked, packs.filter((p) => /^vantorik-\d+\.pack$/.test(p)),
                   'each activity\'s pack once, in the menu\'s order');
  // A cut-off download is the one thing the console may say about it: no screen asked for a
  // file before its pack.
  assertQuiet({ ...seen, errors: seen.errors.filter((e) => !/ERR_CONNECTION_RESET/.test(e)) });
  assert.deepEqual(seen.all.filter((line) => /before its pack arrived/.test(line)), []);
}));

// What a browser that can unpack does not read: the game's code as it is (and every pack's
// plain twin).
const UNREAD = ['vantorik.wasm', 'vantorik.js', 'vantorik-audio.js'];

// A host that sends no cache headers is where a second download used to cost most.
for (const [host, options] of [['with revalidation', {}],
                               ['that sends no cache headers', { cacheHeaders: false }]]) {
  test(`a first visit from a host ${host} fetches each file once`,
       () => withOwnSite({ serve: options }, async ({ server, page, seen }) => {
    await openGame(page, server.url);
    await waitFor(page, () => navigator.serviceWorker.controller !== null, undefined, 30000);
    // The page is one file, asked for as the folder or by its name.
    const fileOf = (p) => decodeURIComponent(p).replace(/^\.?\//, '') || 'index.html';
    const worker = await readFile(path.join(server.dir, 'sw.js'), 'utf8');
    const files = [...new Set(JSON.parse(/const FILES = (\[[^\]]*\])/.exec(worker)[1])
      .map(fileOf))].filter((f) => !UNREAD.includes(f) && !f.endsWith('-plain.pack')).sort();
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
  }));
}
