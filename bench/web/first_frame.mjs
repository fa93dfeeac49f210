// The first title frame on a fast line (loopback, uncompressed), against the bare WebGL page
// (bench/web/bare.html), in headless Chromium: first visits (a new context: no cache, no
// worker) and second ones (from the service worker's cache), the bare page's visits and each
// site's taking turns, in an order that turns every run so that the machine's other work falls
// on all alike. Beside the medians, where a first visit's time went: the median of each of
// the page's own marks (`vantorik-*`), and when each file of the first frame was in.
// The first frame is waited for without evaluating anything in the page until it is drawn:
// Playwright's first evaluation puts its own script into the page, several milliseconds of
// the page's one thread, which fall into the game's start (and into the bare page's wait for
// its picture, where they cost nothing). --playwright-wait waits as the browser tests do.
//   usage: node bench/web/first_frame.mjs [SITE ...] [--runs N (15)] [--first-only]
//                                         [--playwright-wait]
// With two sites (an old tree's build/web and the new one) the second is also given over the
// first.
import { promises as fs } from 'node:fs';
import os from 'node:os';
import { serve } from '../../platform/web/serve.mjs';
import { stageBareSite } from './bare_site.mjs';
import { PHONE, SITE, launch, waitFor } from '../../tests/web/support.mjs';
import { median } from './slow_phone.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at < 0 ? fallback : args.splice(at, 2)[1];
};
const RUNS = Number(option('--runs', '15'));
const FIRST_ONLY = args.includes('--first-only');
const PLAYWRIGHT_WAIT = args.includes('--playwright-wait');
const roots = args.filter((a) => !a.startsWith('--'));
if (!roots.length) roots.push(SITE);

const stamp = () => `${new Date().toISOString().slice(11, 16)} UTC, load ` +
  os.loadavg()[0].toFixed(1);

// In the page, once its frame is drawn: the frame's time, the page's marks, and when the files
// asked for before it were in.
function figures(mark) {
  const at = performance.getEntriesByName(mark)[0].startTime;
  const marks = Object.fromEntries(performance.getEntriesByType('mark')
    .filter((m) => m.startTime <= at)
    .map((m) => [m.name.replace(/^vantorik-/, ''), m.startTime]));
  const nav = performance.getEntriesByType('navigation')[0];
  marks['page parsed'] = nav.domInteractive;
  for (const e of performance.getEntriesByType('resource')) {
    if (e.responseEnd > 0 && e.responseEnd <= at) {
      marks[`${new URL(e.name).pathname.replace(/^\//, '')} in`] = e.responseEnd;
    }
  }
  return { at, marks };
}

// A page that says on its console when the mark is set (an init script: nothing of ours runs
// in the page before it).
async function markedPage(browser) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    const mark = performance.mark.bind(performance);
    performance.mark = (name, ...rest) => {
      const made = mark(name, ...rest);
      if (name === 'vantorik-first-frame' || name === 'bare-first-frame') console.debug('drawn');
      return made;
    };
  });
  return { context, page: await context.newPage() };
}

async function visit(page, url, mark) {
  if (PLAYWRIGHT_WAIT) {
    await page.goto(url);
    await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0, mark);
    return;
  }
  const drawn = page.waitForEvent('console', { predicate: (m) => m.text() === 'drawn', timeout: 30000 });
  await page.goto(url, { waitUntil: 'commit' });
  await drawn;
}

async function gameVisits(browser, url) {
  const { context, page } = await markedPage(browser);
  await visit(page, `${url}?seed=1`, 'vantorik-first-frame');
  const first = await page.evaluate(figures, 'vantorik-first-frame');
  let second = null;
  if (!FIRST_ONLY) {
    await waitFor(page, () => navigator.serviceWorker.controller !== null, undefined, 30000);
    await visit(page, `${url}?seed=1`, 'vantorik-first-frame');
    second = await page.evaluate(figures, 'vantorik-first-frame');
  }
  await context.close();
  return { first, second };
}

async function bareVisit(browser, url) {
  const { context, page } = await markedPage(browser);
  await visit(page, url, 'bare-first-frame');
  const first = await page.evaluate(figures, 'bare-first-frame');
  await context.close();
  return first;
}

async function main() {
  const bare = await stageBareSite();
  const firstPort = Number(process.env.VANTORIK_TEST_PORT || 0);
  const port = (i) => (firstPort ? firstPort + i : 0);
  const yardstick = await serve(bare, { port: port(0) });
  const sites = [];
  for (const [i, root] of roots.entries()) {
    sites.push({ root, server: await serve(root, { port: port(i + 1) }), first: [], second: [] });
  }
  const bareRuns = [];
  const browser = await launch();
  const from = stamp();
  try {
    // The browser's own start (its GPU process, its compilers) is paid by visits not counted.
    await bareVisit(browser, yardstick.url);
    for (const site of sites) await gameVisits(browser, site.server.url);
    const visitors = [() => bareVisit(browser, yardstick.url).then((f) => bareRuns.push(f)),
                      ...sites.map((site) => () => gameVisits(browser, site.server.url)
                        .then(({ first, second }) => {
                          site.first.push(first);
                          if (second) site.second.push(second);
                        }))];
    for (let run = 0; run < RUNS; ++run) {
      const turn = run % visitors.length;
      for (const visit of [...visitors.slice(turn), ...visitors.slice(0, turn)]) await visit();
    }
  } finally {
    await browser.close();
    await yardstick.close();
    for (const site of sites) await site.server.close();
    await fs.rm(bare, { recursive: true, force: true });
  }

  const bareMs = median(bareRuns.map((f) => f.at));
  console.log(`first title frame on a fast line, medians of ${RUNS} runs taking turns,` +
              ` ${from} - ${stamp()}${PLAYWRIGHT_WAIT ? ' (waited for as the browser tests wait)' : ''}`);
  console.log(`  bare page: ${bareMs.toFixed(1)} ms (quickest ${Math.min(...bareRuns.map((f) => f.at)).toFixed(1)})`);
  for (const site of sites) {
    const first = median(site.first.map((f) => f.at));
    console.log(`  ${site.root}`);
    console.log(`    first visit:  ${first.toFixed(1)} ms, ${(first / bareMs).toFixed(2)} x the bare page` +
                ` (quickest ${Math.min(...site.first.map((f) => f.at)).toFixed(1)} ms)`);
    if (site.second.length) {
      const second = median(site.second.map((f) => f.at));
      console.log(`    second visit: ${second.toFixed(1)} ms, ${(second / bareMs).toFixed(2)} x`);
    }
    const names = [...new Set(site.first.flatMap((f) => Object.keys(f.marks)))];
    const steps = names.map((name) => [name, median(site.first.map((f) => f.marks[name])
      .filter((t) => t !== undefined))]).sort((a, b) => a[1] - b[1]);
    console.log(`    first visit's steps (medians): ${steps.map(([n, t]) => `${n} ${t.toFixed(1)}`).join(', ')}`);
  }
  if (sites.length === 2) {
    const [a, b] = sites.map((s) => median(s.first.map((f) => f.at)));
    console.log(`  the second site over the first: ${(b / a).toFixed(2)} x on first visits`);
  }
}

await main();
