// Where Chromium's CPU goes while a page animates: for the game's hint hand on the sorting
// board and for the bare page's variants (bench/web/bare.html), the CPU of each of Chromium's
// processes (the browser, the renderer, the GPU process, the rest) and of their busiest
// threads, from /proc, over SECONDS seconds, in rounds whose order turns; medians over the
// rounds, each beside the bare page redrawing its texture every frame.
//   usage: node bench/web/where.mjs [ROUNDS] [VARIANT...]
//   VARIANT: game, or a bare page's query (redraw, box, box&desync, box&fbo, box&layer, css, ...)
import { readFileSync, readdirSync, promises as fs } from 'node:fs';
import os from 'node:os';
import { serve } from '../../platform/web/serve.mjs';
import { stageBareSite } from './bare_site.mjs';
import { PHONE, SITE, launch, openGame, waitScreen } from '../../tests/web/support.mjs';
import { ownProcesses, statFields, ticksOf } from './processes.mjs';
import { median } from './slow_phone.mjs';

const args = process.argv.slice(2);
const ROUNDS = Number(args.find((a) => /^\d+$/.test(a)) || 3);
const SECONDS = Number(process.env.WHERE_SECONDS || 8);
const wanted = args.filter((a) => !/^\d+$/.test(a));
const VARIANTS = wanted.length ? wanted : ['game', 'redraw', 'box'];
if (!VARIANTS.includes('redraw')) VARIANTS.push('redraw');

// Every process below this one: its kind (from its command line) and its threads' ticks.
function sample() {
  const procs = new Map();
  for (const { pid } of ownProcesses()) {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const type = (cmd.match(/--type=([a-z-]+)/) || [null, 'browser'])[1];
      const sub = (cmd.match(/--utility-sub-type=([\w.]+)/) || [null, ''])[1];
      const threads = new Map();
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        try {
          const t = statFields(`/proc/${pid}/task/${tid}/stat`);
          threads.set(tid, { comm: t.name, ticks: ticksOf(t.fields) });
        } catch { /* gone */ }
      }
      procs.set(pid, { kind: sub ? `${type}:${sub.split('.').pop()}` : type, threads });
    } catch { /* gone */ }
  }
  return procs;
}

// Shares of one core over the interval, by process kind and by "kind/thread name".
function difference(a, b, seconds) {
  const kinds = {};
  const threads = {};
  for (const [pid, p] of b) {
    const before = a.get(pid);
    for (const [tid, t] of p.threads) {
      const was = before?.threads.get(tid)?.ticks ?? 0;
      const share = (t.ticks - was) / 100 / seconds;
      if (share <= 0) continue;
      kinds[p.kind] = (kinds[p.kind] || 0) + share;
      const key = `${p.kind}/${t.comm.replace(/\d+/g, '#')}`;
      threads[key] = (threads[key] || 0) + share;
    }
  }
  return { kinds, threads, total: Object.values(kinds).reduce((s, v) => s + v, 0) };
}

async function measure(browser, url, game, style) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  if (game) {
    await openGame(page, url);
    await waitScreen(page, 'LevelScreen');
    await page.waitForTimeout(3000);
    const box = await page.locator('#canvas').boundingBox();
    await page.mouse.click(box.x + (373 / 768) * box.width, box.y + (1 - 265 / 1024) * box.height);
    await waitScreen(page, 'PlayArea_6');
    if (style) await page.addStyleTag({ content: style });
  } else {
    await page.goto(url);
  }
  await page.waitForTimeout(2000);
  const from = sample();
  await page.waitForTimeout(SECONDS * 1000);
  const result = difference(from, sample(), SECONDS);
  if (game) result.state = await page.evaluate(() => window.vantorik.state());
  await context.close();
  return result;
}

const bare = await stageBareSite();
const firstPort = Number(process.env.VANTORIK_TEST_PORT || 0);
const site = await serve(SITE, { port: firstPort });
// WHERE_OLD_SITE: another build's site, measured as the variant "old" (the game on it).
const oldSite = process.env.WHERE_OLD_SITE
  ? await serve(process.env.WHERE_OLD_SITE, { port: firstPort ? firstPort + 2 : 0 }) : null;
const yardstick = await serve(bare, { port: firstPort ? firstPort + 1 : 0 });
const browser = await launch();
const results = Object.fromEntries(VARIANTS.map((v) => [v, []]));
const pct = (share) => `${(share * 100).toFixed(1)}`;
try {
  for (let r = 0; r < ROUNDS; ++r) {
    const order = [...VARIANTS.slice(r % VARIANTS.length), ...VARIANTS.slice(0, r % VARIANTS.length)];
    for (const v of order) {
      const res = v === 'old' ? await measure(browser, oldSite.url, true)
        : v.startsWith('game') ? await measure(browser, site.url, true,
        v.includes('pixelated') ? '#canvas { image-rendering: pixelated; }' : '')
        : await measure(browser, `${yardstick.url}?${v}`, false);
      results[v].push(res);
    }
    console.log(`round ${r + 1}: ${VARIANTS.map((v) => `${v} ${pct(results[v].at(-1).total)} %`).join(', ')}` +
                ` (load ${os.loadavg()[0].toFixed(1)})`);
  }
} finally {
  await browser.close();
  await site.close();
  await oldSite?.close();
  await yardstick.close();
  await fs.rm(bare, { recursive: true, force: true });
}
const redraw = median(results.redraw.map((x) => x.total));
for (const v of VARIANTS) {
  const runs = results[v];
  const total = median(runs.map((x) => x.total));
  const ratios = runs.map((x, i) => x.total / results.redraw[i].total);
  console.log(`\n${v}: ${pct(total)} % of a core, ${median(ratios).toFixed(2)} x redraw` +
              ` (rounds ${ratios.map((x) => x.toFixed(2)).join(' ')})`);
  const kinds = new Set(runs.flatMap((x) => Object.keys(x.kinds)));
  console.log('  ' + [...kinds].map((k) => `${k} ${pct(median(runs.map((x) => x.kinds[k] || 0)))}`).join(', '));
  const threads = new Set(runs.flatMap((x) => Object.keys(x.threads)));
  const top = [...threads].map((t) => [t, median(runs.map((x) => x.threads[t] || 0))])
    .sort((a, b) => b[1] - a[1]).slice(0, 10);
  console.log('  ' + top.map(([t, s]) => `${t} ${pct(s)}`).join(', '));
  if (runs[0].state) console.log(`  game: lastDrawnCalls ${runs[0].state.lastDrawnCalls}, frame ms median ${runs[0].state.frameMs.median.toFixed(2)}`);
}
console.log(`\nredraw: ${pct(redraw)} %; ${new Date().toISOString()}`);
