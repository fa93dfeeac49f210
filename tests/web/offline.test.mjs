// Offline play: after one visit the service worker has the whole game, so it loads and plays
// with no server at all; a new build replaces the old build's cache.
import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  assertColour, assertQuiet, canvasPixels, frames, launch, meanColour, newPage, openGame, settle,
  siteServer, toFlashCards, waitFor, waitForAsync, waitScreen,
} from './support.mjs';

let browser;
const servers = [];
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
  for (const server of servers) await server.close();
});

async function firstVisit() {
  const server = await siteServer();
  servers.push(server);
  const { context, page, seen } = await newPage(browser);
  await openGame(page, server.url);
  // The worker takes the page over once it has every file.
  await waitFor(page, () => navigator.serviceWorker.controller !== null, undefined, 30000);
  return { server, context, page, seen };
}

const caches = (page) => page.evaluate(() => caches.keys());

test('after the first visit the game loads and plays with the network off', async () => {
  const { server, context, page, seen } = await firstVisit();
  await server.stop();
  await context.setOffline(true);

  await page.reload();
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
  await frames(page, 30);
  assertColour(meanColour(await canvasPixels(page), [0.8, 0.1, 0.86, 0.13]), [255, 210, 63], 30,
               'the sun of the title');
  await waitScreen(page, 'LevelScreen');
  await settle(page);
  await toFlashCards(page);
  // The voice comes from the cache and decodes; the music streams from it, range by range.
  await waitFor(page, () => window.vantorik.audio().probe.decoded >= 2);
  const from = await page.evaluate(() => window.vantorik.audio().musicState().position);
  await waitFor(page, (p) => window.vantorik.audio().musicState().position > p + 0.5, from);
  assertQuiet(seen);
  await context.close();
});

test('a new build replaces the cache of the old one', async () => {
  const { server, context, page, seen } = await firstVisit();
  const [old] = await caches(page);
  assert.match(old, /^vantorik-[0-9a-f]{16}$/);
  assert.deepEqual(await caches(page), [old]);

  // The next build: another page and another build name in the worker.
  const worker = path.join(server.dir, 'sw.js');
  const text = await readFile(worker, 'utf8');
  await writeFile(worker, text.replace(/const VERSION = "[0-9a-f]+"/, 'const VERSION = "0123456789abcdef"'));
  const index = path.join(server.dir, 'index.html');
  await writeFile(index, (await readFile(index, 'utf8')).replace('</body>', '<!-- next --></body>'));

  await page.reload();
  await waitForAsync(page, async () => (await caches.keys()).join() === 'vantorik-0123456789abcdef');
  const kept = await page.evaluate(async () => {
    const cache = await caches.open('vantorik-0123456789abcdef');
    return (await (await cache.match('./')).text()).includes('<!-- next -->');
  });
  assert.ok(kept, 'the new build keeps the new page');
  assertQuiet(seen);
  await context.close();
});

test('the manifest names the game, full screen and portrait, with icons that are there', async () => {
  const server = await siteServer();
  servers.push(server);
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${server.url}manifest.webmanifest`);
  const manifest = JSON.parse(await page.evaluate(() => document.body.innerText));
  assert.equal(manifest.name, 'Vantorik');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.start_url, './');
  const purposes = new Set();
  for (const icon of manifest.icons) {
    const response = await page.request.get(new URL(icon.src, server.url).href);
    assert.equal(response.status(), 200, icon.src);
    const png = await response.body();
    const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    purposes.add(icon.purpose);
  }
  assert.deepEqual([...purposes].sort(), ['any', 'maskable']);
  assert.ok(manifest.icons.some((i) => i.sizes === '192x192') &&
            manifest.icons.some((i) => i.sizes === '512x512'));
  await context.close();
});
