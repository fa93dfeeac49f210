// Drawing only frames that change something: a still menu makes no GL call at all and its
// loop rests, a tap afterwards is drawn at the next animation frame, and a screen that
// animates still draws at the display's rate. GL calls are counted by wrapping the WebGL
// context's methods.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  PHONE, assertQuiet, click, newPage, openMenu, pagePoint, settle, siteAndBrowser, waitFor,
  waitScreen,
} from './support.mjs';

const site = siteAndBrowser();

// Before the page's own scripts: every draw and clear call of any WebGL context is counted,
// and an animation-frame loop of the page's own notes, per frame, whether it drew.
function countGlCalls() {
  window.glCalls = 0;
  const prototypes = [window.WebGLRenderingContext, window.WebGL2RenderingContext]
    .filter(Boolean).map((c) => c.prototype);
  for (const proto of prototypes) {
    for (const name of ['drawArrays', 'drawElements', 'clear']) {
      const original = proto[name];
      proto[name] = function counted(...args) {
        window.glCalls += 1;
        return original.apply(this, args);
      };
    }
  }
  window.animationFrames = { count: 0, drawn: 0 };
  let before = 0;
  const tick = () => {
    window.animationFrames.count += 1;
    if (window.glCalls !== before) window.animationFrames.drawn += 1;
    before = window.glCalls;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const glCalls = (page) => page.evaluate(() => window.glCalls);
const nextAnimationFrame = (page) => page.evaluate(
  () => new Promise((resolve) => requestAnimationFrame(() => resolve(window.glCalls))));

async function openCounted(options = PHONE) {
  const { context, page, seen } = await newPage(site.browser, { context: options });
  await page.addInitScript(countGlCalls);
  await openMenu(page, site.server.url);
  return { context, page, seen };
}

// Waits until 1.5 s pass without a GL call: the menu's entrance is over, and so is the hold
// of its input that ends after it.
async function stillness(page) {
  await waitFor(page, () => {
    const now = performance.now();
    if (window.lastCall === undefined || window.glCalls !== window.lastCount) {
      window.lastCount = window.glCalls;
      window.lastCall = now;
    }
    return now - window.lastCall > 1500;
  });
}

test('a still menu makes no GL call for 3 s, and the first tap is drawn at the next frame',
  async () => {
    const { context, page, seen } = await openCounted();
    await stillness(page);
    const before = await glCalls(page);
    const frames = await page.evaluate(() => window.vantorik.state().frames);
    await page.waitForTimeout(3000);
    assert.equal(await glCalls(page), before, 'GL draw or clear calls on a still menu');
    // Nothing is due: the loop rests, asking for no animation frames until an event.
    const after3s = await page.evaluate(() => window.vantorik.state());
    assert.ok(after3s.sleeping, 'the loop does not rest on a still menu');
    assert.ok(after3s.frames - frames <= 1, `${after3s.frames - frames} game frames in 3 s`);
    // The last frame's count is 0 on a still menu; what the menu costs is the last drawn one's.
    assert.equal(after3s.drawCalls, 0);
    assert.ok(after3s.lastDrawnCalls > 0, `the menu drew with ${after3s.lastDrawnCalls} draw calls`);

    // Pressing the first activity's button: the frame that hands the touch over draws it
    // (only what changed: this button shows no other picture while held, so that frame may
    // well make no GL call).
    const drawn = after3s.drawnFrames;
    const { x, y } = await pagePoint(page, 373, 790);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await nextAnimationFrame(page);
    const pressed = await page.evaluate(() => window.vantorik.state());
    assert.ok(pressed.drawnFrames > drawn, 'the touch was not drawn at the next animation frame');
    await page.mouse.up();
    await waitScreen(page, 'PlayArea_1_LevelScreen');
    assertQuiet(seen);
    await context.close();
  });

test('a screen that animates still draws at the display rate', async () => {
  const { context, page, seen } = await openCounted();
  // Sorting, on a first visit: its tutorial hand slides until the child drags a part.
  await click(page, 373, 265);
  await waitScreen(page, 'PlayArea_6');
  await settle(page);
  const start = await page.evaluate(() => ({ ...window.animationFrames }));
  await page.waitForTimeout(2000);
  const end = await page.evaluate(() => ({ ...window.animationFrames }));
  const frames = end.count - start.count;
  const drawn = end.drawn - start.drawn;
  // The display's rate is what the browser gives (headless Chromium with its software GL may
  // give half of 60 while it draws every frame).
  assert.ok(frames > 40, `only ${frames} animation frames in 2 s`);
  assert.ok(drawn >= frames * 0.9, `${drawn} of ${frames} animation frames drawn`);
  assertQuiet(seen);
  await context.close();
});
