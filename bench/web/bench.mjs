// Sizes and speed of the web player, in the headless Chromium the browser tests use:
//
//  - the bytes of the wasm and the JavaScript (index.html carries the page's own script),
//    as they are and gzip-compressed;
//  - the bytes fetched before the first frame of the title, on a first visit, from our server
//    (platform/web/serve.mjs), which does not compress;
//  - the bytes of the whole first visit, until the service worker has taken the page over,
//    and whether any file was asked for twice;
//  - the time from navigation to the first drawn title frame, on a first visit and on a
//    second one (from the service worker's cache), against a bare page of our own that
//    draws one texture with WebGL (bench/web/bare.html, the title's background);
//  - the CPU time of a drawn frame up to the settled activity menu (the host's frame and the
//    renderer's draw calls; performance.now() in Chromium counts in steps of 0.1 ms);
//  - the CPU of all of Chromium's processes (/proc, user and system time) over STILL_S
//    seconds on the settled menu, against the bare page once it has drawn (and the bare page
//    asking for animation frames that draw nothing, which is what the game's loop does); and
//    with the hint hand sliding on the sorting board, against the bare page redrawing its
//    texture in every animation frame: CPU_ROUNDS rounds that alternate the two (and the bare
//    page redrawing only a small moving box of a kept canvas, `?box`, and the bare page drawing
//    nothing while a small picture moves over its still canvas by CSS, `?css`: what Chromium's
//    compositor alone costs for a page in which something moves), the ratio taken within each
//    round;
//  - the first title frame of a first visit on a slow phone, as Chromium's DevTools protocol
//    plays one: 1.6 Mbit/s down, 150 ms latency, the CPU slowed 4 times, against the bare page
//    on the same line (its frame and its first contentful paint: when the child first sees the
//    title, the page's pictures of it; and their largest contentful paint); the bytes that came before
//    it there, and when each file of the first frame was in; and when the menu follows, beside
//    the first title frame + 4.0 s (the title shows four seconds from when it is built).
//
// Every figure is printed beside the same run's reference, with the date and the machine's
// load average at the start and the end.
// Medians of RUNS runs (11) after one visit of each page that is not counted, and the
// quickest runs. Writes build/bench-web.json as well. --start measures only the slow phone's
// start, --hint only the hint hand's rounds (CPU_ROUNDS of them, or RUNS when given).
//   usage: node bench/web/bench.mjs [RUNS] [--start | --hint]
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../../platform/web/serve.mjs';
import { stageBareSite } from './bare_site.mjs';
import {
  PHONE, ROOT, SITE, launch, openGame, waitFor, waitScreen,
} from '../../tests/web/support.mjs';
import { ownProcesses, ticksOf } from './processes.mjs';
import { median, slowPage } from './slow_phone.mjs';

const RUNS = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) || 11);
const START_ONLY = process.argv.includes('--start');
const HINT_ONLY = process.argv.includes('--hint');
const STILL_S = 10;
const SLOW_RUNS = 5;
const CPU_ROUNDS = HINT_ONLY && process.argv.slice(2).some((a) => /^\d+$/.test(a)) ? RUNS : 3;
// The title's own time: the menu comes no sooner than this after the title's first frame.
const TITLE_S = 4.0;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

async function sizes() {
  const out = {};
  for (const name of ['vantorik.wasm', 'vantorik.js', 'vantorik-audio.js', 'index.html', 'sw.js']) {
    const bytes = await fs.readFile(path.join(SITE, name));
    out[name] = { bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  }
  return out;
}

// Resources fetched until the mark, as the page's resource timing saw them (the page itself
// included), in bytes over the wire.
function fetchedBefore(mark) {
  const until = performance.getEntriesByName(mark)[0].startTime;
  const entries = [...performance.getEntriesByType('navigation'),
                   ...performance.getEntriesByType('resource')]
    .filter((e) => e.responseEnd > 0 && e.responseEnd <= until);
  return entries.map((e) => ({ name: new URL(e.name).pathname, bytes: e.transferSize }));
}

// The CPU seconds (user and system) of every process below this one: the browser's.
function browserCpuSeconds() {
  return ownProcesses().reduce((sum, p) => sum + ticksOf(p.fields), 0) / 100; // USER_HZ
}

// Chromium's CPU over STILL_S seconds, as a share of one core.
async function cpuShare(page) {
  const from = browserCpuSeconds();
  await page.waitForTimeout(STILL_S * 1000);
  return (browserCpuSeconds() - from) / STILL_S;
}

// The date and the machine's load, printed with the figures.
const stamp = () => `${new Date().toISOString().replace('T', ' ').slice(0, 19)} UTC, load ` +
  os.loadavg().slice(0, 2).map((l) => l.toFixed(1)).join(' / ');

// Opens the sorting board on a first visit: its hint hand slides until the child drags a part.
async function openSorting(page) {
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.click(box.x + (373 / 768) * box.width, box.y + (1 - 265 / 1024) * box.height);
  await waitScreen(page, 'PlayArea_6');
  await page.waitForTimeout(2000);
}

// The hint hand against the bare page redrawing every frame, and redrawing a small box, in
// rounds whose order turns: the machine's other work falls on all three alike.
async function hintRounds(browser, siteUrl, bareUrl) {
  const measures = {
    hintHand: async () => {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      await openGame(page, siteUrl);
      await waitScreen(page, 'LevelScreen');
      await page.waitForTimeout(3000);
      await openSorting(page);
      const share = await cpuShare(page);
      const s = await page.evaluate(() => window.vantorik.state());
      drawn = { boxes: s.lastDrawnBoxes, pixels: s.lastDrawnPixels, calls: s.lastDrawnCalls,
                canvas: s.canvas };
      await context.close();
      return share;
    },
    bareRedraw: async () => bareShare(browser, `${bareUrl}?redraw`),
    bareBox: async () => bareShare(browser, `${bareUrl}?box`),
    bareCss: async () => bareShare(browser, `${bareUrl}?css`),
  };
  let drawn = null;
  const names = Object.keys(measures);
  const rounds = [];
  for (let r = 0; r < CPU_ROUNDS; ++r) {
    const row = {};
    for (const name of [...names.slice(r % names.length), ...names.slice(0, r % names.length)]) {
      row[name] = await measures[name]();
    }
    rounds.push(row);
    console.log(`  CPU round ${r + 1} of ${CPU_ROUNDS}: hint hand ${(row.hintHand * 100).toFixed(1)} %,` +
                ` bare page redrawing ${(row.bareRedraw * 100).toFixed(1)} %, redrawing a box` +
                ` ${(row.bareBox * 100).toFixed(1)} %, moving a picture by CSS` +
                ` ${(row.bareCss * 100).toFixed(1)} % (${stamp()})`);
  }
  return { rounds, drawn };
}

async function bareShare(browser, url) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForTimeout(2000);
  const share = await cpuShare(page);
  await context.close();
  return share;
}

// Each file of a first visit: how often it was asked for and the bytes of its bodies.
function visitOf(log) {
  const files = new Map();
  for (const e of log) {
    const name = decodeURIComponent(e.path).replace(/^\//, '') || 'index.html';
    const f = files.get(name) || { requests: 0, bytes: 0 };
    f.requests += 1;
    f.bytes += e.bytes;
    files.set(name, f);
  }
  const bytes = [...files.values()].reduce((sum, f) => sum + f.bytes, 0);
  const twice = [...files].filter(([, f]) => f.requests > 1).map(([name]) => name);
  return { files: files.size, bytes, twice };
}

// In the page, once `mark` is set: its time, the page's first contentful paint (the first
// frame on its canvas that the browser showed), and where the start's time went: when each
// file was asked for and when its last byte was in, and the page's own marks (the title's pack
// read, the settings read, the module compiled, the game started, its first frame).
function pageFigures(mark) {
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  const files = [...performance.getEntriesByType('navigation'),
                 ...performance.getEntriesByType('resource')].map((e) => ({
    name: decodeURIComponent(new URL(e.name).pathname).replace(/^\//, '') || 'index.html',
    asked: e.startTime, in: e.responseEnd, bytes: e.transferSize,
  }));
  const marks = Object.fromEntries(performance.getEntriesByType('mark')
    .filter((m) => m.name.startsWith('vantorik-'))
    .map((m) => [m.name.slice('vantorik-'.length), m.startTime]));
  return { first: performance.getEntriesByName(mark)[0].startTime,
           paint: paint ? paint.startTime : null, files, marks };
}

// The page's largest contentful paint so far (a picture's, not a canvas's), or null.
function largestPaint() {
  return new Promise((resolve) => {
    new PerformanceObserver((list) => resolve(list.getEntries().at(-1).startTime))
      .observe({ type: 'largest-contentful-paint', buffered: true });
    setTimeout(() => resolve(null), 500);
  });
}

async function slowFigures(page, mark) {
  await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0
    && performance.getEntriesByName('first-contentful-paint').length > 0, mark, { timeout: 60000 });
  return { ...await page.evaluate(pageFigures, mark), largest: await page.evaluate(largestPaint) };
}

// A first visit on the slow phone: the first title frame and when the menu follows; and the
// bare page's first frame on the same line.
async function slowPhone(browser, url, bareUrl) {
  const plain = await slowPage(browser);
  await plain.page.goto(bareUrl);
  const bare = await slowFigures(plain.page, 'bare-first-frame');
  await plain.context.close();

  const { context, page } = await slowPage(browser);
  await page.goto(`${url}?seed=1`);
  const { first, paint, largest } = await slowFigures(page, 'vantorik-first-frame');
  // The menu shown (asked every 50 ms, as the browser tests ask), and then what had come in.
  await waitScreen(page, 'LevelScreen', 60000);
  const menu = await page.evaluate(() => performance.now());
  const { files, marks } = await page.evaluate(pageFigures, 'vantorik-first-frame');
  await context.close();
  const before = files.filter((f) => f.in > 0 && f.in <= first);
  return { first, paint, largest, menu, bare: bare.first, barePaint: bare.paint, files, marks,
           fetchedBytes: before.reduce((sum, f) => sum + f.bytes, 0) };
}

const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;

// The slow phone's start, medians of its runs, each figure beside the bare page on the same
// line; and the run with the median first frame, file by file.
function startReport(runs, when) {
  const m = (key) => median(runs.map((r) => r[key]));
  const summary = {
    firstMs: m('first'), bareMs: m('bare'), paintMs: m('paint'), barePaintMs: m('barePaint'),
    largestMs: runs.every((r) => r.largest !== null) ? m('largest') : null,
    menuMs: m('menu'), titleEndMs: median(runs.map((r) => r.first + TITLE_S * 1000)),
    fetchedBytes: m('fetchedBytes'),
  };
  const [from, to] = when;
  console.log(`  slow phone (1.6 Mbit/s, 150 ms, CPU / 4), first visits, medians of ${runs.length},` +
              ` ${from.date.toISOString().slice(0, 16)}-${to.date.toISOString().slice(11, 16)} UTC,` +
              ` load average ${from.load.toFixed(1)}-${to.load.toFixed(1)}:`);
  const pair = (name, ms, bare, goal) => console.log(`    ${name.padEnd(32)} ${seconds(ms).padStart(7)}` +
    `  the bare page ${seconds(bare)} (${(ms / bare).toFixed(2)} x)${goal ? `; goal ${goal}` : ''}`);
  // The child first sees the title at the page's first contentful paint: the title's
  // pictures, or the game's first frame where the page shows none.
  pair('title first seen (first paint)', summary.paintMs, summary.barePaintMs);
  pair('first title frame of the game', summary.firstMs, summary.bareMs, '3.0 s');
  if (summary.largestMs !== null) {
    console.log(`    ${'largest contentful paint'.padEnd(32)} ${seconds(summary.largestMs).padStart(7)}` +
                '  (the title\'s background picture; the bare page draws only on a canvas, which has none)');
  }
  console.log(`    ${'menu usable'.padEnd(32)} ${seconds(summary.menuMs).padStart(7)}` +
              `  first title frame + ${TITLE_S.toFixed(1)} s: ${seconds(summary.titleEndMs)}; goal 5.0 s`);
  console.log(`    ${'bytes before the first frame'.padEnd(32)} ${kb(summary.fetchedBytes).padStart(9)}` +
              '  (over the line, headers included; goal 560 KB)');
  const middle = runs.find((r) => r.first === summary.firstMs);
  console.log('    where the time went (the median run): file, asked, last byte in, bytes');
  for (const f of middle.files.filter((e) => e.in > 0)) {
    console.log(`      ${f.name.padEnd(24)} ${seconds(f.asked).padStart(7)} ${seconds(f.in).padStart(7)}` +
                ` ${kb(f.bytes).padStart(10)}`);
  }
  const lastByte = Math.max(...middle.files.filter((e) => e.in <= middle.first).map((e) => e.in));
  console.log(`      marks: ${Object.entries(middle.marks).sort((a, b) => a[1] - b[1])
    .map(([name, at]) => `${name} ${seconds(at)}`).join(', ')}`);
  console.log(`      from the first frame's last byte to the frame: ${(middle.first - lastByte).toFixed(0)} ms`);
  return summary;
}

// The hint hand's rounds: the hand's CPU against the bare page redrawing every frame, and the
// bare page's own variants beside it, each ratio taken within its round.
function hintReport(c) {
  const pct = (share) => `${(share * 100).toFixed(1)} %`;
  const ratioOf = (key) => c.rounds.map((r) => r[key] / r.bareRedraw);
  const ratios = ratioOf('hintHand');
  const range = (values) => `${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)}`;
  c.hintHandRatio = median(ratios);
  c.bareBoxRatio = median(ratioOf('bareBox'));
  c.bareCssRatio = median(ratioOf('bareCss'));
  console.log(`  Chromium's CPU with the hint hand on the sorting board: ${pct(median(c.rounds.map((r) => r.hintHand)))}` +
              ` of a core against the bare page redrawing its texture every frame:` +
              ` ${pct(median(c.rounds.map((r) => r.bareRedraw)))}: ${c.hintHandRatio.toFixed(2)} x` +
              ` (median of ${c.rounds.length} alternating rounds, ${range(ratios)};` +
              ` goal 0.5 x: ${c.hintHandRatio <= 0.5 ? 'met' : 'MISSED'}) (${stamp()})`);
  console.log(`    the bare page redrawing a box of a fiftieth of it every frame: ${c.bareBoxRatio.toFixed(2)} x` +
              ` (${range(ratioOf('bareBox'))}); drawing nothing while a picture moves over it by CSS,` +
              ` the compositor alone: ${c.bareCssRatio.toFixed(2)} x (${range(ratioOf('bareCss'))})`);
  const d = c.hintDrawn;
  if (d) {
    const share = d.pixels / (d.canvas[0] * d.canvas[1]);
    console.log(`    the hand's frames: ${d.boxes} box(es) of ${d.pixels} pixels drawn again` +
                ` (${(share * 100).toFixed(1)} % of the ${d.canvas.join(' x ')} canvas), ${d.calls} draw call(s)`);
  }
}

const moment = () => ({ date: new Date(), load: os.loadavg()[0] });

async function main() {
  const bare = await stageBareSite();
  // On a machine whose ports are shared out, VANTORIK_TEST_PORT is the first of the two taken.
  const firstPort = Number(process.env.VANTORIK_TEST_PORT || 0);
  const site = await serve(SITE, { port: firstPort });
  const yardstick = await serve(bare, { port: firstPort ? firstPort + 1 : 0 });
  const browser = await launch();
  const from = moment();
  const result = { runs: RUNS, sizes: await sizes(), first: [], second: [], bare: [], slow: [] };
  try {
    // The first page of a new browser pays for the browser's own start (its GPU process, its
    // compilers): one visit of each page goes first and is not counted.
    for (const [url, mark] of [[site.url, 'vantorik-first-frame'], [yardstick.url, 'bare-first-frame']]) {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      await page.goto(`${url}?seed=1`);
      await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0, mark);
      await context.close();
    }
    for (let run = 0; run < (START_ONLY || HINT_ONLY ? 0 : RUNS); ++run) {
      // A first visit: a new context has no cache and no worker.
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      const logged = site.stats.log.length;
      await openGame(page, site.url);
      result.first.push(await page.evaluate(() =>
        performance.getEntriesByName('vantorik-first-frame')[0].startTime));
      if (run === 0) result.fetched = await page.evaluate(fetchedBefore, 'vantorik-first-frame');
      await waitFor(page, () => navigator.serviceWorker.controller !== null, undefined, 30000);
      if (run === 0) result.visit = visitOf(site.stats.log.slice(logged));
      await page.reload();
      await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
      result.second.push(await page.evaluate(() =>
        performance.getEntriesByName('vantorik-first-frame')[0].startTime));
      if (run === 0) {
        // The menu, once its first frames have gone by (it then stands still: the frames timed
        // are the ones it drew coming in).
        await waitScreen(page, 'LevelScreen');
        await page.waitForTimeout(5000);
        const s = await page.evaluate(() => window.vantorik.state());
        result.menu = { ...s.frameMs, drawCalls: s.lastDrawnCalls, quads: s.quads,
                        frames: s.frames, drawnFrames: s.drawnFrames };
        result.cpu = { menu: await cpuShare(page) };
        await openSorting(page);
        result.cpu.hintHand = await cpuShare(page);
      }
      await context.close();

      const plain = await browser.newContext(PHONE);
      const one = await plain.newPage();
      await one.goto(yardstick.url);
      await one.waitForFunction(() => performance.getEntriesByName('bare-first-frame').length > 0);
      result.bare.push(await one.evaluate(() =>
        performance.getEntriesByName('bare-first-frame')[0].startTime));
      if (run === 0) {
        await one.waitForTimeout(2000); // as the menu, settled
        result.cpu.bare = await cpuShare(one);
        await one.goto(`${yardstick.url}?frames`);
        await one.waitForTimeout(2000);
        result.cpu.bareFrames = await cpuShare(one);
        await one.goto(`${yardstick.url}?redraw`);
        await one.waitForTimeout(2000);
        result.cpu.bareRedraw = await cpuShare(one);
      }
      await plain.close();
    }
    if (!START_ONLY) {
      result.cpu = result.cpu || {};
      const hint = await hintRounds(browser, site.url, yardstick.url);
      result.cpu.rounds = hint.rounds;
      result.cpu.hintDrawn = hint.drawn;
    }
    const slowFrom = moment();
    for (let run = 0; run < (HINT_ONLY ? 0 : SLOW_RUNS); ++run) {
      result.slow.push(await slowPhone(browser, site.url, yardstick.url));
    }
    result.slowWhen = [slowFrom, moment()];
  } finally {
    await browser.close();
    await site.close();
    await yardstick.close();
    await fs.rm(bare, { recursive: true, force: true });
  }

  if (START_ONLY) {
    startReport(result.slow, result.slowWhen);
    return;
  }
  if (HINT_ONLY) {
    hintReport(result.cpu);
    return;
  }
  // The page's own script is written into index.html: the page counts whole.
  const code = ['vantorik.wasm', 'vantorik.js', 'vantorik-audio.js', 'index.html'];
  const codeBytes = code.reduce((sum, n) => sum + result.sizes[n].bytes, 0);
  const codeGzip = code.reduce((sum, n) => sum + result.sizes[n].gzip, 0);
  const fetched = result.fetched.reduce((sum, e) => sum + e.bytes, 0);
  const first = median(result.first);
  const second = median(result.second);
  const bareMs = median(result.bare);
  // The quickest runs as well: what a machine that is busy with other work leaves over.
  const best = { first: Math.min(...result.first), second: Math.min(...result.second),
                 bare: Math.min(...result.bare) };
  result.summary = { codeBytes, codeGzip, fetchedBeforeFirstFrame: fetched, firstVisitMs: first,
                     secondVisitMs: second, bareMs, firstRatio: first / bareMs,
                     secondRatio: second / bareMs, best, menuFrameMs: result.menu,
                     firstVisit: result.visit, cpu: result.cpu };

  const to = moment();
  console.log(`web player, ${RUNS} runs in headless Chromium (medians),` +
              ` ${from.date.toISOString().slice(0, 16)}-${to.date.toISOString().slice(11, 16)} UTC,` +
              ` load average ${from.load.toFixed(1)}-${to.load.toFixed(1)}`);
  for (const [name, s] of Object.entries(result.sizes)) {
    console.log(`  ${name.padEnd(18)} ${kb(s.bytes).padStart(10)}  gzip ${kb(s.gzip).padStart(9)}`);
  }
  console.log(`  wasm + JS + page   ${kb(codeBytes).padStart(10)}  gzip ${kb(codeGzip).padStart(9)}` +
              '  (goal: 200 KB gzipped)');
  console.log(`  fetched before the first frame: ${kb(fetched)} in ${result.fetched.length} files`);
  for (const e of result.fetched) console.log(`    ${e.name.padEnd(24)} ${kb(e.bytes).padStart(10)}`);
  console.log('    (the menu\'s pack is asked for once the module is in, and on this line may come' +
              ' before the frame: the first frame\'s own bytes are the slow phone\'s, below)');
  const v = result.visit;
  console.log(`  a whole first visit: ${kb(v.bytes)} in ${v.files} files, ` +
              (v.twice.length ? `${v.twice.length} asked for more than once (${v.twice.slice(0, 4).join(', ')}` +
                                (v.twice.length > 4 ? ', ...)' : ')') : 'each fetched once'));
  console.log(`  first title frame, first visit:  ${first.toFixed(0)} ms` +
              `  (${(first / bareMs).toFixed(2)} x the bare page's ${bareMs.toFixed(0)} ms; goal 1.3 x)`);
  console.log(`  first title frame, second visit: ${second.toFixed(0)} ms` +
              `  (${(second / bareMs).toFixed(2)} x)`);
  console.log(`  quickest runs: first visit ${best.first.toFixed(0)} ms` +
              ` (${(best.first / best.bare).toFixed(2)} x the bare page's ${best.bare.toFixed(0)} ms),` +
              ` second visit ${best.second.toFixed(0)} ms (${(best.second / best.bare).toFixed(2)} x)`);
  const m = result.menu;
  console.log(`  drawn frames' CPU time up to the menu: median ${m.median.toFixed(2)} ms,` +
              ` mean ${m.mean.toFixed(2)} ms, p95 ${m.p95.toFixed(2)} ms over the latest ${m.count};` +
              ` the menu ${m.drawCalls} draw calls, ${m.quads} quads;` +
              ` ${m.drawnFrames} of ${m.frames} host frames drawn`);
  const c = result.cpu;
  const pct = (share) => `${(share * 100).toFixed(1)} %`;
  // /proc counts in hundredths of a second: a page that does nothing may count none.
  const times = c.bare > 0 ? `${(c.menu / c.bare).toFixed(2)} x` : 'the bare page below the clock\'s step';
  console.log(`  Chromium's CPU on the still menu: ${pct(c.menu)} of a core against the bare page's` +
              ` ${pct(c.bare)} (${times}; goal 2 x), over ${STILL_S} s;` +
              ` the bare page asking for animation frames without drawing: ${pct(c.bareFrames)}`);
  hintReport(c);
  result.summary.slowPhone = startReport(result.slow, result.slowWhen);
  await fs.mkdir(path.join(ROOT, 'build'), { recursive: true });
  await fs.writeFile(path.join(ROOT, 'build/bench-web.json'), JSON.stringify(result, null, 1));
}

await main();
