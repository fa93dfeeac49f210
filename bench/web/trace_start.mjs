// One first visit of a site traced by Chromium: the page's main thread between navigation and
// the game's first title frame, task by task, and where the profiler's samples fell (a build
// linked with --profiling-funcs names the module's functions).
//   usage: node bench/web/trace_start.mjs [SITE (build/web)] [--warm N (1)] [--out trace.json]
import { promises as fs } from 'node:fs';
import { serve } from '../../platform/web/serve.mjs';
import { PHONE, SITE, launch } from '../../tests/web/support.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at < 0 ? fallback : args.splice(at, 2)[1];
};
const WARM = Number(option('--warm', '1'));
const OUT = option('--out', null);
const root = args[0] || SITE;

const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute',
  'disabled-by-default-v8.cpu_profiler', 'blink.user_timing', 'toplevel', 'v8', 'gpu',
  'loading', 'blink', 'disabled-by-default-devtools.timeline.frame'];

async function main() {
  const server = await serve(root, { port: Number(process.env.VANTORIK_TEST_PORT || 0) });
  const browser = await launch();
  let trace;
  try {
    for (let i = 0; i < WARM; ++i) {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      await page.goto(`${server.url}?seed=1`);
      await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
      await context.close();
    }
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await browser.startTracing(page, { categories: CATEGORIES });
    await page.goto(`${server.url}?seed=1`);
    await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
    await page.waitForTimeout(200);
    trace = JSON.parse((await browser.stopTracing()).toString());
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
  if (OUT) await fs.writeFile(OUT, JSON.stringify(trace));
  report(trace.traceEvents || trace);
}

function report(events) {
  // The page's renderer: the process whose main thread set the game's first-frame mark.
  const mark = events.find((e) => e.name === 'vantorik-first-frame' && e.cat.includes('user_timing'));
  const nav = events.filter((e) => e.name === 'navigationStart' && e.pid === mark.pid)
    .sort((a, b) => a.ts - b.ts).at(-1);
  const t0 = nav.ts;
  const end = mark.ts;
  const ms = (ts) => ((ts - t0) / 1000).toFixed(1);
  const threadName = new Map(events.filter((e) => e.name === 'thread_name')
    .map((e) => [`${e.pid}:${e.tid}`, e.args.name]));
  const main = events.filter((e) => e.pid === mark.pid && threadName.get(`${e.pid}:${e.tid}`) === 'CrRendererMain');
  const marks = events.filter((e) => e.pid === mark.pid && e.cat.includes('user_timing') && e.ts >= t0 && e.ts <= end + 1);
  console.log(`marks: ${marks.map((m) => `${m.name.replace('vantorik-', '')} ${ms(m.ts)}`).join(', ')}`);
  console.log('main thread tasks over 0.3 ms, and their longest parts:');
  const tasks = main.filter((e) => e.ph === 'X' && e.name === 'RunTask' && e.ts + e.dur >= t0 && e.ts <= end)
    .sort((a, b) => a.ts - b.ts);
  for (const task of tasks) {
    if (task.dur < 300) continue;
    const inner = main.filter((e) => e.ph === 'X' && e !== task && e.ts >= task.ts
      && e.ts + e.dur <= task.ts + task.dur && e.dur > 200 && e.name !== 'RunTask');
    const parts = inner.sort((a, b) => a.ts - b.ts).slice(0, 60)
      .map((e) => `${e.name}${e.args && e.args.data && e.args.data.url ? `(${e.args.data.url.split('/').pop()})` : ''}${e.args && e.args.data && e.args.data.functionName ? `(${e.args.data.functionName})` : ''} ${(e.dur / 1000).toFixed(1)}`);
    console.log(`  ${ms(task.ts)} +${(task.dur / 1000).toFixed(1)}: ${parts.join(', ')}`);
  }
  // Samples of the profiler, per function, after navigation and before the mark.
  const chunks = events.filter((e) => e.name === 'ProfileChunk' && e.pid === mark.pid);
  const nodes = new Map();
  const self = new Map();
  let time = null;
  for (const chunk of events.filter((e) => e.name === 'Profile' && e.pid === mark.pid)) {
    time = chunk.args.data.startTime;
  }
  for (const chunk of chunks) {
    const data = chunk.args.data;
    for (const node of (data.cpuProfile && data.cpuProfile.nodes) || []) nodes.set(node.id, node);
    const samples = (data.cpuProfile && data.cpuProfile.samples) || [];
    const deltas = data.timeDeltas || [];
    for (let i = 0; i < samples.length; ++i) {
      time += deltas[i];
      if (time < t0 || time > end) continue;
      const node = nodes.get(samples[i]);
      const name = node ? node.callFrame.functionName || `(${(node.callFrame.url || '').split('/').pop() || 'program'})` : '?';
      self.set(name, (self.get(name) || 0) + (deltas[i + 1] || 0));
    }
  }
  const top = [...self].sort((a, b) => b[1] - a[1]).slice(0, 40);
  console.log('profiler, self time by function before the first frame (ms):');
  console.log(top.map(([n, t]) => `  ${(t / 1000).toFixed(1)} ${n}`).join('\n'));
}

await main();
