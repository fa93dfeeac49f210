// When each picture pack arrives on a slow phone's first visit: 1.6 Mbit/s down, 150 ms
// latency, the CPU slowed 4 times (as bench.mjs plays it), in headless Chromium. Prints each
// pack's size and the median time its files were in (the page's `vantorik-pack-N` marks),
// with the first title frame and the menu, over a few first visits.
//
//   node bench/web/packs.mjs [RUNS]      (after `make web`; VANTORIK_TEST_PORT as bench.mjs)
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { serve } from '../../platform/web/serve.mjs';
import { SITE, launch, openGame, waitFor, waitScreen } from '../../tests/web/support.mjs';
import { median, slowPage } from './slow_phone.mjs';

const RUNS = Number(process.argv[2] || 3);

async function visit(browser, url) {
  const { context, page } = await slowPage(browser);
  await openGame(page, url);
  await waitScreen(page, 'LevelScreen', 60000);
  const menu = await page.evaluate(() => performance.now());
  await waitFor(page, () => window.vantorik.filesArrived(), undefined, 120000);
  const times = await page.evaluate(() => ({
    packs: window.vantorik.packs(),
    title: performance.getEntriesByName('vantorik-pack')[0].startTime,
    first: performance.getEntriesByName('vantorik-first-frame')[0].startTime,
    later: window.vantorik.packs().slice(1)
      .map((_, i) => performance.getEntriesByName(`vantorik-pack-${i + 1}`)[0].startTime),
  }));
  await context.close();
  return { ...times, menu };
}

async function main() {
  const site = await serve(SITE, { port: Number(process.env.VANTORIK_TEST_PORT || 0) });
  const browser = await launch();
  const runs = [];
  try {
    for (let run = 0; run < RUNS; ++run) runs.push(await visit(browser, site.url));
  } finally {
    await browser.close();
    await site.close();
  }
  const { packs } = runs[0];
  const at = (pick) => (median(runs.map(pick)) / 1000).toFixed(2);
  console.log(`slow phone (1.6 Mbit/s, 150 ms, CPU / 4), first visit, medians of ${RUNS}:`);
  console.log(`  first title frame ${at((r) => r.first)} s, the menu at ${at((r) => r.menu)} s`);
  for (const [i, name] of packs.entries()) {
    const bytes = (await fs.stat(path.join(SITE, name))).size;
    const when = i === 0 ? at((r) => r.title) : at((r) => r.later[i - 1]);
    console.log(`  ${name.padEnd(22)} ${(bytes / 1024).toFixed(1).padStart(7)} KB  in at ${when} s`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
