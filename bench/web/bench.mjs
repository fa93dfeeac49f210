// Sizes and speed of the web player, in the headless Chromium the browser tests use:
//
//  - the bytes of the wasm and the JavaScript (index.html carries the page's own script),
//    as they are and gzip-compressed;
//  - the bytes fetched before the first frame of the title, on a first visit;
//  - the time from navigation to the first drawn title frame, on a first visit and on a
//    second one (from the service worker's cache), against a bare page of our own that
//    draws one texture with WebGL (bench/web/bare.html, the title's background);
//  - the CPU time of a frame on the activity menu (the host's frame and the renderer's draw
//    calls; performance.now() in Chromium counts in steps of 0.1 ms).
//
// Medians of RUNS runs (11), and the quickest runs. Writes build/bench-web.json as well.
//   usage: node bench/web/bench.mjs [RUNS]
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../../platform/web/serve.mjs';
import {
  PHONE, ROOT, SITE, launch, openGame, waitFor, waitScreen,
} from '../../tests/web/support.mjs';

const RUNS = Number(process.argv[2] || 11);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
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

async function main() {
  const bare = await fs.mkdtemp(path.join(os.tmpdir(), 'vantorik-bare-'));
  await fs.copyFile(path.join(ROOT, 'bench/web/bare.html'), path.join(bare, 'index.html'));
  await fs.copyFile(path.join(ROOT, 'assets/MS_BG.png'), path.join(bare, 'texture.png'));
  const site = await serve(SITE);
  const yardstick = await serve(bare);
  const browser = await launch();
  const result = { runs: RUNS, sizes: await sizes(), first: [], second: [], bare: [] };
  try {
    for (let run = 0; run < RUNS; ++run) {
      // A first visit: a new context has no cache and no worker.
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      await openGame(page, site.url);
      result.first.push(await page.evaluate(() =>
        performance.getEntriesByName('vantorik-first-frame')[0].startTime));
      if (run === 0) result.fetched = await page.evaluate(fetchedBefore, 'vantorik-first-frame');
      await waitFor(page, () => navigator.serviceWorker.controller !== null, undefined, 30000);
      await page.reload();
      await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
      result.second.push(await page.evaluate(() =>
        performance.getEntriesByName('vantorik-first-frame')[0].startTime));
      if (run === 0) {
        // The menu, once its first frames have gone by: four seconds of frames.
        await waitScreen(page, 'LevelScreen');
        // (A still menu rests: the frames drawn are those of its entrance.)
        const from = (await page.evaluate(() => window.vantorik.state())).time;
        await waitFor(page, (t) => {
          const s = window.vantorik.state();
          return s.time >= t || s.sleeping;
        }, from + 5, 30000);
        const s = await page.evaluate(() => window.vantorik.state());
        result.menu = { ...s.frameMs, drawCalls: s.drawCalls, quads: s.quads };
      }
      await context.close();

      const plain = await browser.newContext(PHONE);
      const one = await plain.newPage();
      await one.goto(yardstick.url);
      await one.waitForFunction(() => performance.getEntriesByName('bare-first-frame').length > 0);
      result.bare.push(await one.evaluate(() =>
        performance.getEntriesByName('bare-first-frame')[0].startTime));
      await plain.close();
    }
  } finally {
    await browser.close();
    await site.close();
    await yardstick.close();
    await fs.rm(bare, { recursive: true, force: true });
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
                     secondRatio: second / bareMs, best, menuFrameMs: result.menu };

  console.log(`web player, ${RUNS} runs in headless Chromium (medians)`);
  for (const [name, s] of Object.entries(result.sizes)) {
    console.log(`  ${name.padEnd(18)} ${kb(s.bytes).padStart(10)}  gzip ${kb(s.gzip).padStart(9)}`);
  }
  console.log(`  wasm + JS + page   ${kb(codeBytes).padStart(10)}  gzip ${kb(codeGzip).padStart(9)}` +
              '  (goal: 200 KB gzipped)');
  console.log(`  fetched before the first frame: ${kb(fetched)} in ${result.fetched.length} files`);
  for (const e of result.fetched) console.log(`    ${e.name.padEnd(24)} ${kb(e.bytes).padStart(10)}`);
  console.log(`  first title frame, first visit:  ${first.toFixed(0)} ms` +
              `  (${(first / bareMs).toFixed(2)} x the bare page's ${bareMs.toFixed(0)} ms; goal 2 x)`);
  console.log(`  first title frame, second visit: ${second.toFixed(0)} ms` +
              `  (${(second / bareMs).toFixed(2)} x)`);
  console.log(`  quickest runs: first visit ${best.first.toFixed(0)} ms` +
              ` (${(best.first / best.bare).toFixed(2)} x the bare page's ${best.bare.toFixed(0)} ms),` +
              ` second visit ${best.second.toFixed(0)} ms (${(best.second / best.bare).toFixed(2)} x)`);
  const m = result.menu;
  console.log(`  menu frame CPU time: median ${m.median.toFixed(2)} ms, mean ${m.mean.toFixed(2)} ms,` +
              ` p95 ${m.p95.toFixed(2)} ms over ${m.count} frames; ${m.drawCalls} draw calls,` +
              ` ${m.quads} quads`);
  await fs.mkdir(path.join(ROOT, 'build'), { recursive: true });
  await fs.writeFile(path.join(ROOT, 'build/bench-web.json'), JSON.stringify(result, null, 1));
}

await main();
