// What the browser tests share: a copy of the staged site on a server of their own, Debian's
// Chromium through playwright-core, the game's debugging surface (window.vantorik), taps at
// design points, and the canvas's pixels.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../../platform/web/serve.mjs';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = process.env.VANTORIK_WEB_SITE || path.join(ROOT, 'build/web');
export const DOCS = path.join(ROOT, 'docs', 'images');

// The phone most tests play on: 390 by 844 CSS pixels at a device pixel ratio of 2.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 };

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const candidate of ['/usr/lib/chromium/chromium', '/usr/bin/chromium']) {
    if (existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium: `make test` installs Debian\'s chromium package');
}

// WebGL without a GPU: SwiftShader, which Chromium only uses when told to.
const ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
if (process.getuid && process.getuid() === 0) ARGS.push('--no-sandbox');

export function launch() {
  return chromium.launch({ executablePath: chromiumPath(), args: ARGS });
}

export function launchProfile(dir, options = {}) {
  return chromium.launchPersistentContext(dir, { executablePath: chromiumPath(), args: ARGS,
                                                 ...PHONE, ...options });
}

// A copy of the staged site in a folder of its own (a test may change it), served on
// 127.0.0.1 on a free port (on a machine whose ports are shared out, VANTORIK_TEST_PORT is the
// first of a hundred the servers take: the test files run side by side, each in its own process,
// so a server takes the next of them that is free); `options` as serve's.
const SHARED_PORTS = 100;
let serversMade = 0;

async function serveOnSharedPort(dir, options, first) {
  for (let tries = 0; tries < SHARED_PORTS; tries++) {
    const port = first + ((process.pid + serversMade++) % SHARED_PORTS);
    try {
      return await serve(dir, { ...options, port });
    } catch (error) {
      if (error.code !== 'EADDRINUSE') throw error;
    }
  }
  throw new Error(`no free port in ${first}..${first + SHARED_PORTS - 1} (VANTORIK_TEST_PORT)`);
}
export async function siteServer(options = {}) {
  if (!existsSync(path.join(SITE, 'index.html'))) {
    throw new Error(`no site in ${SITE}: \`make web\` builds it`);
  }
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'vantorik-site-'));
  await fs.cp(SITE, dir, { recursive: true });
  const first = Number(process.env.VANTORIK_TEST_PORT || 0);
  const server = first ? await serveOnSharedPort(dir, options, first) : await serve(dir, options);
  return {
    dir,
    url: server.url,
    stats: server.stats,
    async close() {
      await server.close();
      await fs.rm(dir, { recursive: true, force: true });
    },
    stop: () => server.close(),
  };
}

// A server of the built site and one browser for the tests of a file, started before the first
// and closed after the last: `site.server.url`, `site.browser`.
export function siteAndBrowser() {
  const site = {};
  before(async () => {
    site.server = await siteServer();
    site.browser = await launch();
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.close();
  });
  return site;
}

// A page in a browser context of its own (`context`: Playwright's options, the phone unless
// told), with `init` run before any script of the page, and its console watched:
// `{ context, page, seen }`. The test closes the context.
export async function newPage(browser, { context: options = PHONE, init } = {}) {
  const context = await browser.newContext(options);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  return { context, page, seen: watchConsole(page) };
}

// A test on a server and a browser of its own (a host of another kind, or a line, a cache or
// routes no other test may share): the site served with serve's options `serve`, a browser, and
// a page as newPage makes it from the other options; `body({ server, browser, context, page,
// seen })` runs, and all of them are closed after it, whatever happened.
export async function withOwnSite({ serve: serveOptions = {}, ...pageOptions }, body) {
  const server = await siteServer(serveOptions);
  let browser;
  let opened;
  try {
    browser = await launch();
    opened = await newPage(browser, pageOptions);
    return await body({ server, browser, ...opened });
  } finally {
    await opened?.context.close();
    await browser?.close();
    await server.close();
  }
}

// A test on browsers of profiles of its own (folders kept as a browser keeps its profile, so the
// page's storage lasts from one browser to the next), one named by each of `prefixes`:
// `body({ server, open })`, where `open(i, options)` closes the browser open before and starts one
// on profile i with the phone's shape and `options`, answering `{ context, page }` (the browser's
// first page). The site is served for the test alone unless `server` is given; the browser, that
// server and the profiles are closed and removed after the test, whatever happened.
export async function withProfiles(prefixes, body, { server: shared } = {}) {
  const server = shared || (await siteServer());
  const dirs = [];
  let context = null;
  async function open(i, options = {}) {
    await context?.close();
    context = null;
    context = await launchProfile(dirs[i], options);
    return { context, page: context.pages()[0] || (await context.newPage()) };
  }
  try {
    for (const prefix of prefixes) dirs.push(await tempDir(prefix));
    return await body({ server, open });
  } finally {
    await context?.close();
    if (!shared) await server.close();
    for (const dir of dirs) await fs.rm(dir, { recursive: true, force: true });
  }
}

export async function tempDir(prefix) {
  return fs.mkdtemp(path.join(os.tmpdir(), prefix));
}

// Everything the page says on the console and every uncaught error, to check at the end.
export function watchConsole(page) {
  const seen = { errors: [], all: [] };
  page.on('console', (message) => {
    seen.all.push(`${message.type()}: ${message.text()}`);
    if (message.type() === 'error') seen.errors.push(message.text());
  });
  page.on('pageerror', (error) => seen.errors.push(String(error)));
  return seen;
}

export function assertQuiet(seen) {
  assert.deepEqual(seen.errors, [], `console errors:\n${seen.all.join('\n')}`);
}

// Opens the game and waits for its first drawn frame.
export async function openGame(page, url, { seed = 1 } = {}) {
  await page.goto(`${url}?seed=${seed}`);
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
}

// Opens the game and waits on its menu until the menu takes taps.
export async function openMenu(page, url, options) {
  await openGame(page, url, options);
  await waitScreen(page, 'LevelScreen');
  await settle(page);
}

export const state = (page) => page.evaluate(() => window.vantorik.state());

export async function waitFor(page, predicate, arg, timeout = 15000) {
  await page.waitForFunction(predicate, arg, { timeout, polling: 50 });
}

// The same for a predicate that answers with a promise (caches, IndexedDB).
export async function waitForAsync(page, predicate, arg, timeout = 30000) {
  const deadline = Date.now() + timeout;
  while (!(await page.evaluate(predicate, arg))) {
    if (Date.now() > deadline) throw new Error(`not so after ${timeout} ms: ${predicate}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export function waitScreen(page, screen, timeout = 15000) {
  return waitFor(page, (name) => window.vantorik.state().screen === name, screen, timeout);
}

// Waits until the game's own clock (not a sleep) has run `count` more frames of 1/60 s, or
// until the game rests with nothing due: a still screen asks for no frames until an event.
export async function frames(page, count) {
  const now = (await state(page)).time;
  await waitFor(page, (t) => {
    const s = window.vantorik.state();
    return s.time >= t - 1e-9 || s.sleeping;
  }, now + count / 60);
}

// Waits until input is on again after a screen change: the game takes no taps for its first
// second (or its transition).
export async function settle(page, seconds = 1.2) {
  await frames(page, Math.round(seconds * 60));
}

// A design point of the 768 by 1024 canvas (origin bottom-left) in page CSS pixels.
export async function pagePoint(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (x / 768) * box.width, y: box.y + (1 - y / 1024) * box.height };
}

export async function click(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.mouse.click(at.x, at.y);
}

// From the settled menu, the five senses to their last card, which counts them as seen.
export async function fiveSensesToTheEnd(page) {
  await clickNode(page, 'LS_Level_2.png');
  await waitScreen(page, 'PlayArea_2');
  await settle(page, 1.5);
  for (let card = 2; card <= 5; ++card) {
    await clickNode(page, 'PA2_Nextbtn.png');
    await settle(page, 1.6);
  }
}

// From the settled menu: body parts, then the first category, the flash cards of the face.
export async function toFlashCards(page, tap = click) {
  await tap(page, 373, 790);
  await waitScreen(page, 'PlayArea_1_LevelScreen');
  await settle(page);
  await tap(page, 127, 715);
  await waitScreen(page, 'PlayArea_1');
}

export async function touch(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.touchscreen.tap(at.x, at.y);
}

// Headless Chromium never hides a page: the test tells it so the way the browser does,
// through document.hidden, document.visibilityState and the visibilitychange event.
export function setHidden(page, hidden) {
  return page.evaluate((hide) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hide });
    Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                         get: () => (hide ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// --- pixels ----------------------------------------------------------------------------------

// The canvas as the page shows it: a screenshot of its box, decoded.
export async function canvasPixels(page, file) {
  const png = await page.locator('#canvas').screenshot(file ? { path: file } : {});
  return decodePng(png);
}

// The mean colour of a box given in fractions of the picture (x and y from the top-left).
export function meanColour(image, [x0, y0, x1, y1]) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = Math.floor(y0 * image.height); y < Math.ceil(y1 * image.height); ++y) {
    for (let x = Math.floor(x0 * image.width); x < Math.ceil(x1 * image.width); ++x) {
      const i = (y * image.width + x) * 4;
      sum[0] += image.data[i];
      sum[1] += image.data[i + 1];
      sum[2] += image.data[i + 2];
      n += 1;
    }
  }
  return sum.map((v) => Math.round(v / n));
}

export function assertColour(actual, expected, tolerance, what) {
  const far = actual.some((v, i) => Math.abs(v - expected[i]) > tolerance);
  assert.ok(!far, `${what}: rgb(${actual}) is not near rgb(${expected})`);
}

// Decodes the PNGs Chromium writes: 8-bit RGB or RGBA, not interlaced. RGBA out.
export function decodePng(buffer) {
  assert.equal(buffer.readUInt32BE(0), 0x89504e47, 'not a PNG');
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'PNG bit depth');
      assert.equal(body[12], 0, 'interlaced PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, `PNG colour type ${body[9]}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = new Uint8Array(width * height * 4);
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = new Uint8Array(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = value & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 4; ++k) {
        out[(y * width + x) * 4 + k] = k < channels ? row[x * channels + k] : 255;
      }
    }
    previous = row;
  }
  return { width, height, data: out };
}

// Screenshots for the docs: build/web-shots, or the folder VANTORIK_WEB_SHOTS names
// (`VANTORIK_WEB_SHOTS=docs/images make web-test` renews the copies in docs/images/). In CSS pixels.
export async function shot(page, name) {
  const dir = process.env.VANTORIK_WEB_SHOTS
    ? path.resolve(ROOT, process.env.VANTORIK_WEB_SHOTS) : path.join(ROOT, 'build/web-shots');
  await fs.mkdir(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, name), scale: 'css' });
}

const GATE_NUMBERS = { one: 1, two: 2, three: 3, four: 4, five: 5 };

// From the menu through the grown-ups' gate the written way a grown-up would: the settings
// panel, the corner's padlock, three named shapes touched in their order, the fourth held
// until the written number of small copies shows, then let go.
export async function throughTheGate(page) {
  await clickNode(page, 'LS_Setting_Btn.png');
  await settle(page, 0.6);
  await clickNode(page, 'grown_ups');
  await waitScreen(page, 'GrownUpsGate');
  await settle(page, 1.2);
  const words = (await node(page, 'instruction')).text;
  const [, ...named] = words.match(/touch the (\w+), the (\w+), the (\w+)\. Then hold the (\w+) until (\w+) small/);
  const number = GATE_NUMBERS[named.pop()];
  const at = [];
  for (const name of named) {
    const { x, y } = await node(page, name);
    at.push(await pagePoint(page, x, y));
  }
  const cdp = await page.context().newCDPSession(page);
  const finger = (p) => ({ touchPoints: [{ x: p.x, y: p.y, id: 0 }] });
  for (const p of at.slice(0, -1)) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', ...finger(p) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await settle(page, 0.4);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', ...finger(at[at.length - 1]) });
  await settle(page, number + 0.5);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitScreen(page, 'GrownUpsCorner');
  await settle(page, 1.2);
}

// The dump's node of that name on the current screen; a test fails where it is missing.
export async function node(page, name) {
  const found = (await state(page)).nodes[name];
  assert.ok(found, `no ${name} on ${(await state(page)).screen}`);
  return found;
}

export async function clickNode(page, name) {
  const { x, y } = await node(page, name);
  await click(page, x, y);
}

// Puts a settings text where the page keeps it, before the game starts.
export async function storeSettings(page, text) {
  await storeSettingsMade(page, (value) => value, text);
}

// Puts what `make(argument)` builds in the page (a text, or any other value a damaged store may
// hold) where the page keeps its settings; `make` must stand alone, as it is sent as its source.
export async function storeSettingsMade(page, make, argument) {
  await page.evaluate(async ([makeSource, arg]) => {
    const value = new Function(`return (${makeSource})`)()(arg);
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('vantorik', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    await new Promise((resolve, reject) => {
      const transaction = db.transaction('files', 'readwrite');
      transaction.objectStore('files').put(value, 'settings');
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    });
    db.close();
  }, [make.toString(), argument]);
}
