// The page's own accessibility, as browser checkers see it: axe-core finds no violation, and
// Lighthouse scores accessibility and best practices 100, on the title and on the menu; the
// page may be zoomed, and a pinch and a drag on the game are still the game's.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import net from 'node:net';
import { test } from 'node:test';
import lighthouse from 'lighthouse';
import { chromium } from 'playwright-core';
import {
  PHONE, canvasPixels, chromiumPath, openGame, pagePoint, settle, siteServer, state, waitScreen,
} from './support.mjs';

const require = createRequire(import.meta.url);
const AXE = require.resolve('axe-core/axe.min.js');
const TOUCH_PHONE = { ...PHONE, hasTouch: true, isMobile: true };

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function axeViolations(page) {
  await page.addScriptTag({ path: AXE });
  return page.evaluate(async () => {
    const result = await window.axe.run(document);
    return result.violations.map((v) => `${v.id} (${v.impact}): ${v.help} [${
      v.nodes.map((n) => n.target.join(' ')).join(', ')}]`);
  });
}

test('axe finds no violation on the title and the menu; Lighthouse scores 100', async () => {
  const server = await siteServer();
  const port = await freePort();
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           `--remote-debugging-port=${port}`, '--remote-debugging-address=127.0.0.1',
           ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
  });
  try {
    const context = await browser.newContext(TOUCH_PHONE);
    const page = await context.newPage();
    await openGame(page, server.url);
    assert.deepEqual(await axeViolations(page), [], 'on the title');
    await waitScreen(page, 'LevelScreen');
    await settle(page, 1.2);
    assert.deepEqual(await axeViolations(page), [], 'on the menu');

    // Lighthouse on the same browser, a page of its own.
    const result = await lighthouse(server.url, {
      port, output: 'json', logLevel: 'error',
      onlyCategories: ['accessibility', 'best-practices'],
    });
    const failing = [];
    for (const category of Object.values(result.lhr.categories)) {
      for (const ref of category.auditRefs) {
        const audit = result.lhr.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
          failing.push(`${category.id}: ${ref.id} (${audit.title})`);
        }
      }
    }
    const scores = Object.fromEntries(Object.values(result.lhr.categories)
      .map((c) => [c.id, Math.round(c.score * 100)]));
    assert.deepEqual(failing, [], JSON.stringify(scores));
    assert.deepEqual(scores, { accessibility: 100, 'best-practices': 100 });
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
});

test('a pinch and a drag on the game are the game\'s: the page does not zoom, the list scrolls',
  async () => {
    const server = await siteServer();
    const browser = await chromium.launch({
      executablePath: chromiumPath(),
      args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
             ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
    });
    try {
      const context = await browser.newContext(TOUCH_PHONE);
      const page = await context.newPage();
      await openGame(page, server.url);
      await waitScreen(page, 'LevelScreen');
      await settle(page, 1.5);
      const cdp = await context.newCDPSession(page);
      const fingers = async (type, points) => {
        await cdp.send('Input.dispatchTouchEvent', {
          type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
        });
      };
      // Two fingers moving apart over the middle of the game.
      const mid = await pagePoint(page, 384, 512);
      for (let step = 0; step <= 10; ++step) {
        const d = 20 + step * 12;
        await fingers(step === 0 ? 'touchStart' : 'touchMove',
                      [[mid.x - d, mid.y - d], [mid.x + d, mid.y + d]]);
      }
      await fingers('touchEnd', []);
      await settle(page, 0.5);
      assert.equal(await page.evaluate(() => window.visualViewport.scale), 1,
                   'a pinch on the game zoomed the page');
      assert.equal((await state(page)).screen, 'LevelScreen');

      // One finger drags the menu's list up: the game's picture moves.
      const before = await canvasPixels(page);
      const from = await pagePoint(page, 384, 300);
      for (let step = 0; step <= 12; ++step) {
        await fingers(step === 0 ? 'touchStart' : 'touchMove', [[from.x, from.y - step * 25]]);
      }
      await fingers('touchEnd', []);
      await settle(page, 1.0);
      const after = await canvasPixels(page);
      let moved = 0;
      for (let i = 0; i < before.data.length; i += 4) {
        if (before.data[i] !== after.data[i]) ++moved;
      }
      assert.ok(moved > before.data.length / 4 / 20, `the drag moved ${moved} pixels`);
      assert.equal(await page.evaluate(() => window.visualViewport.scale), 1);
      await context.close();
    } finally {
      await browser.close();
      await server.close();
    }
  });
