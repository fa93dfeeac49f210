import { serve } from '../../platform/web/serve.mjs';
import { launch, PHONE, openGame, SITE } from './support.mjs';
const s = await serve(SITE, { port: 8764 });
const b = await launch();
for (let i = 0; i < 4; ++i) {
  const c = await b.newContext(PHONE);
  const p = await c.newPage();
  await openGame(p, s.url);
  const t = await p.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    const out = { nav: [nav.responseStart, nav.responseEnd, nav.domInteractive, nav.domContentLoadedEventEnd].map(Math.round) };
    for (const e of performance.getEntriesByType('resource')) out[new URL(e.name).pathname] = [Math.round(e.startTime), Math.round(e.responseEnd)];
    for (const m of performance.getEntriesByType('mark')) out[m.name] = Math.round(m.startTime);
    for (const m of performance.getEntriesByType('measure')) out[m.name] = [Math.round(m.startTime), Math.round(m.duration)];
    return out;
  });
  console.log(JSON.stringify(t));
  await c.close();
}
await b.close(); await s.close();
