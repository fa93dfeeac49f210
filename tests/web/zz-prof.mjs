import { serve } from '../../platform/web/serve.mjs';
import { launch, PHONE } from './support.mjs';
const s = await serve('/tmp/wl-prof-site', { port: 8764 });
const b = await launch();
const totals = new Map();
const N = 8;
for (let i = 0; i < N + 1; ++i) {
  const c = await b.newContext(PHONE);
  const p = await c.newPage();
  const cdp = await c.newCDPSession(p);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
  await cdp.send('Profiler.start');
  await p.goto(s.url + '?seed=1');
  await p.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
  const { profile } = await cdp.send('Profiler.stop');
  await c.close();
  if (i === 0) continue;
  const byId = new Map(profile.nodes.map(n => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const ch of n.children || []) parent.set(ch, n.id);
  const dt = profile.timeDeltas;
  profile.samples.forEach((id, k) => {
    const seen = new Set();
    for (let x = id; x; x = parent.get(x)) {
      const f = byId.get(x).callFrame; const name = f.functionName || '(anon ' + f.url.split('/').pop() + ':' + f.lineNumber + ')';
      if (seen.has(name)) continue; seen.add(name);
      totals.set(name, (totals.get(name) || 0) + dt[k] / 1000);
    }
  });
}
const top = [...totals].sort((a, b) => b[1] - a[1]).slice(0, 40);
for (const [n, t] of top) console.log((t / N).toFixed(1).padStart(7), n.slice(0, 110));
await b.close(); await s.close();
