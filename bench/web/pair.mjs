// Two staged sites side by side in one run (one browser, the same load): the first title
// frame of a first visit and of a second one (from the service worker's cache), and of a
// first visit on the slow phone (1.6 Mbit/s, 150 ms latency, the CPU slowed 4 times), as
// bench.mjs measures them, the two sites' visits taking turns. For a change to the module or
// the page: build the old tree's site somewhere, then
//   node bench/web/pair.mjs OLD_SITE [NEW_SITE (build/web)] [RUNS (11)]
// Medians, and the new site's over the old one's.
import { serve } from '../../platform/web/serve.mjs';
import { PHONE, SITE, launch, openGame, waitFor } from '../../tests/web/support.mjs';
import { median, slowPage } from './slow_phone.mjs';

const [oldSite, newSite = SITE, runsText = '11'] = process.argv.slice(2);
const RUNS = Number(runsText);
const SLOW_RUNS = 3;
const firstFrame = (page) => page.evaluate(() =>
  performance.getEntriesByName('vantorik-first-frame')[0].startTime);

async function visits(browser, url) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await openGame(page, url);
  const first = await firstFrame(page);
  await waitFor(page, () => navigator.serviceWorker.controller !== null, undefined, 30000);
  await page.reload();
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
  const second = await firstFrame(page);
  await context.close();
  return { first, second };
}

async function slowVisit(browser, url) {
  const { context, page } = await slowPage(browser);
  await page.goto(`${url}?seed=1`);
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt(),
                             undefined, { timeout: 60000 });
  const first = await firstFrame(page);
  await context.close();
  return first;
}

async function main() {
  if (!oldSite) {
    console.error('usage: node bench/web/pair.mjs OLD_SITE [NEW_SITE] [RUNS]');
    process.exit(2);
  }
  const firstPort = Number(process.env.VANTORIK_TEST_PORT || 0);
  const sites = [
    { name: 'old', root: oldSite, first: [], second: [], slow: [] },
    { name: 'new', root: newSite, first: [], second: [], slow: [] },
  ];
  for (const [i, site] of sites.entries()) {
    site.server = await serve(site.root, { port: firstPort ? firstPort + i : 0 });
  }
  const browser = await launch();
  try {
    // The browser's own start (its GPU process, its compilers) is paid by a visit not counted.
    for (const site of sites) await visits(browser, site.server.url);
    for (let run = 0; run < RUNS; ++run) {
      // Taking turns, the older first on even runs and the newer on odd ones.
      for (const site of run % 2 ? [...sites].reverse() : sites) {
        const { first, second } = await visits(browser, site.server.url);
        site.first.push(first);
        site.second.push(second);
      }
    }
    for (let run = 0; run < SLOW_RUNS; ++run) {
      for (const site of run % 2 ? [...sites].reverse() : sites) {
        site.slow.push(await slowVisit(browser, site.server.url));
      }
    }
  } finally {
    await browser.close();
    for (const site of sites) await site.server.close();
  }
  const [before, after] = sites;
  const line = (label, key) => {
    const a = median(before[key]);
    const b = median(after[key]);
    console.log(`  ${label}: old ${a.toFixed(0)} ms, new ${b.toFixed(0)} ms (${(b / a).toFixed(2)} x)`);
  };
  console.log(`first title frame, medians of ${RUNS} runs (slow phone: ${SLOW_RUNS}), taking turns:`);
  line('first visit ', 'first');
  line('second visit', 'second');
  line('slow phone  ', 'slow');
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
