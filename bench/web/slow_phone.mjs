// The slow phone the web benchmarks play: 1.6 Mbit/s down, 150 ms latency, the CPU slowed 4
// times, in a phone-sized context of headless Chromium; and the median the figures are given as.
import { PHONE } from '../../tests/web/support.mjs';

export const SLOW_PHONE = {
  network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
             uploadThroughput: 0.75e6 / 8 },
  cpuSlowdown: 4,
};

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// A new context and page on the slow phone's line and CPU: `{ context, page }`.
export async function slowPage(browser) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', SLOW_PHONE.network);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOW_PHONE.cpuSlowdown });
  return { context, page };
}
