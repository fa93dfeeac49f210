// Playing with the keyboard alone: Playwright's keys open the alphabet and finish its first
// word, and the next level is read back from IndexedDB, where the page keeps the settings.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  assertQuiet, newPage, openGame, openMenu, settle, siteAndBrowser, state, waitFor, waitScreen,
} from './support.mjs';

const site = siteAndBrowser();

const focus = async (page) => (await state(page)).focus;

// Tabs until the focused node is what `wanted` says; a short pause after each key lets the
// next animation frame hand it over.
async function tabTo(page, wanted, what, limit = 40) {
  for (let i = 0; i < limit; ++i) {
    const f = await focus(page);
    if (f.ring && f.name !== undefined && wanted(f)) return f;
    await page.keyboard.press('Tab');
    await page.waitForTimeout(60);
  }
  throw new Error(`Tab never reached ${what}: ${JSON.stringify(await focus(page))}`);
}

const storedLevel = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('vantorik');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const get = open.result.transaction('files').objectStore('files').get('settings');
    get.onsuccess = () => {
      // Lines of "type key value".
      const line = String(get.result || '').split('\n')
        .map((l) => l.trim().split(/\s+/)).find((w) => w[1] === 'PA8_Open_Level');
      resolve(line ? Number(line[2]) : null);
    };
    get.onerror = () => reject(get.error);
  };
}));

test('the keys open the alphabet and finish a word; the next level is stored', { timeout: 90000 }, async () => {
  const { context, page, seen } = await newPage(site.browser);
  await openMenu(page, site.server.url);

  await tabTo(page, (f) => f.texture === 'LS_Level_3.png', 'the alphabet');
  await page.keyboard.press('Enter');
  await waitScreen(page, 'PlayArea8_ABCD');
  await settle(page, 1.5);

  // "Arms": the A is given; the keys spell from the first open box, each letter pressed going
  // there (Enter and Space alike), never carried.
  const word = ['r', 'm', 's'];
  for (let letter = 0; letter < word.length; ++letter) {
    await tabTo(page, (f) => f.type === 'label' && f.name === word[letter],
                `the letter ${word[letter]}`);
    await page.keyboard.press(letter % 2 ? 'Space' : 'Enter');
    assert.equal((await focus(page)).carrying, false, `${word[letter]} was carried, not placed`);
    await settle(page, 0.8);
  }
  await waitFor(page, () => (window.vantorik.state().settings || {}).PA8_Open_Level === 2);
  await waitFor(page, () => !window.vantorik.settingsUnsaved());
  assert.equal(await storedLevel(page), 2, 'IndexedDB holds the next level');
  assertQuiet(seen);
  await context.close();
});

test('?scan=2 in the address steps the focus by itself, and a tap is the switch', { timeout: 60000 }, async () => {
  const { context, page, seen } = await newPage(site.browser);
  await page.goto(`${site.server.url}?seed=1&scan=2`);
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
  await waitScreen(page, 'LevelScreen');
  await settle(page);
  assert.equal((await focus(page)).scanMillis, 2000);
  // The focus walks the menu on its own; on the five senses a click anywhere opens them.
  await waitFor(page, () => window.vantorik.state().focus.texture === 'LS_Level_2.png', null,
                20000);
  await page.mouse.click(380, 40);
  await waitScreen(page, 'PlayArea_2');
  assert.equal((await state(page)).settings.Access_Scan_Millis, 2000, 'the pace is kept');
  assertQuiet(seen);
  await context.close();
});

// The Gamepad API as the browser offers it, with one pad of the standard mapping that the
// test presses: the page reads it every frame, and a still page every 50 ms while it is there.
function fakeGamepad() {
  const pad = {
    id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.testPad = {
    set(button, down) {
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp += 1;
    },
    connect() {
      const event = new Event('gamepadconnected');
      event.gamepad = pad;
      window.dispatchEvent(event);
    },
  };
  navigator.getGamepads = () => [pad, null, null, null];
}

test('a gamepad moves the focus with its d-pad and presses with A', { timeout: 60000 }, async () => {
  const { context, page, seen } = await newPage(site.browser, { init: fakeGamepad });
  await openMenu(page, site.server.url);
  await page.evaluate(() => window.testPad.connect());
  const press = async (button) => {
    await page.evaluate((b) => window.testPad.set(b, true), button);
    await page.waitForTimeout(150);
    await page.evaluate((b) => window.testPad.set(b, false), button);
    await page.waitForTimeout(150);
  };
  await press(13); // down: the first press shows the focus, on the first activity
  assert.equal((await focus(page)).texture, 'LS_Level_1.png');
  for (const wanted of ['LS_Level_2.png']) {
    await press(13);
    assert.equal((await focus(page)).texture, wanted);
  }
  await press(0); // A
  await waitScreen(page, 'PlayArea_2');
  assertQuiet(seen);
  await context.close();
});

test('a gamepad answers the exit question: B stays, A held on leave leaves', { timeout: 60000 }, async () => {
  const { context, page, seen } = await newPage(site.browser, { init: fakeGamepad });
  await openGame(page, site.server.url);
  await waitScreen(page, 'LevelScreen');
  await settle(page, 2.2);
  await page.evaluate(() => window.testPad.connect());
  const asking = (on) => waitFor(page, (want) => window.vantorik.state().asking === want, on);
  const hold = async (button, ms) => {
    await page.evaluate((b) => window.testPad.set(b, true), button);
    await page.waitForTimeout(ms);
    await page.evaluate((b) => window.testPad.set(b, false), button);
    await page.waitForTimeout(150);
  };
  await hold(1, 150); // B on the menu: the back key asks
  await asking(true);
  await hold(1, 150); // B again: stay
  await asking(false);
  await hold(1, 150);
  await asking(true);
  // Down to leave (the first press may only show the ring).
  for (let i = 0; i < 3 && (await focus(page)).name !== 'leave'; ++i) await hold(13, 150);
  assert.equal((await focus(page)).name, 'leave');
  await hold(0, 300); // A pressed quickly: nothing
  assert.equal((await state(page)).running, true);
  await hold(0, 2200); // A held: leave
  await page.locator('#ended').waitFor({ state: 'visible' });
  assert.equal((await state(page)).running, false);
  assertQuiet(seen);
  await context.close();
});
