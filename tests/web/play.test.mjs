// Playing in the browser: a click and a finger open the menu's first activity and its flash
// cards with their voice over the music, the settings panel's switches, and the way out.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  PHONE, assertQuiet, click, frames, newPage, openGame, openMenu, pagePoint, settle, shot,
  siteAndBrowser, state, toFlashCards as toFlashCardsFromMenu, touch, waitFor, waitScreen,
} from './support.mjs';

const site = siteAndBrowser();

const probe = (page) => page.evaluate(() => {
  const audio = window.vantorik.audio();
  return { ...audio.probe, musicState: audio.musicState(), effectsVolume: audio.effectsVolume,
           bus: audio.effectsBus ? audio.effectsBus.gain.value : null };
});

// The flash cards of the face, once the first card's voice has been asked for.
async function toFlashCards(page, tap) {
  await toFlashCardsFromMenu(page, tap);
  await waitFor(page, () => window.vantorik.audio().probe.effects
    .some((e) => e.file === 'PA1_Sound_1_1.mp3'));
}

for (const [how, options, tap] of [['a click', PHONE, click],
                                    ['a finger', { ...PHONE, hasTouch: true, isMobile: true }, touch]]) {
  test(`${how} opens the menu's flash cards, with their voice over the music`, async () => {
    const { context, page, seen } = await newPage(site.browser, { context: options });
    await openMenu(page, site.server.url);
    if (tap === click) await shot(page, 'web-menu.png');
    await toFlashCards(page, tap);

    const heard = await probe(page);
    const effects = heard.effects.map((e) => [e.file, e.volume]);
    assert.deepEqual(effects.slice(-2), [['tap button (20).mp3', 1], ['PA1_Sound_1_1.mp3', 1]]);
    assert.deepEqual(heard.music[0], { ...heard.music[0], what: 'play',
                                       file: 'Ostrelin_BGMusic.mp3', loop: true });
    assert.ok(heard.music.some((m) => m.what === 'volume' && Math.abs(m.volume - 0.1) < 1e-6));
    // The first tap let the sound start: the music plays at its volume, the voice is decoded.
    await waitFor(page, () => window.vantorik.audio().musicState().playing);
    await waitFor(page, () => window.vantorik.audio().probe.decoded >= 2);
    const music = (await probe(page)).musicState;
    assert.equal(music.contextState, 'running');
    assert.ok(Math.abs(music.gain - 0.1) < 1e-6, `music gain ${music.gain}`);
    if (tap === click) await shot(page, 'web-flash-cards.png');
    assertQuiet(seen);
    await context.close();
  });
}

// Far enough down the list, the wheel brings the last activity (the memory game) to where the
// alphabet was; the list stops at its end.
test('the wheel scrolls the menu as a finger would', async () => {
  const { context, page, seen } = await newPage(site.browser);
  await openMenu(page, site.server.url);
  const over = await pagePoint(page, 384, 490);
  await page.mouse.move(over.x, over.y);
  await page.mouse.wheel(0, 5000);
  await frames(page, 10);
  await click(page, 373, 440);
  await waitScreen(page, 'PlayArea_7');
  assertQuiet(seen);
  await context.close();
});

test('the settings panel switches the music and the voices off and on', async () => {
  const { context, page, seen } = await newPage(site.browser);
  await openMenu(page, site.server.url);
  await click(page, 70, 960); // the settings button opens the panel
  await settle(page, 0.6);
  const switches = async () => {
    await click(page, 310, 960);
    await click(page, 390, 960);
  };
  await switches();
  await waitFor(page, () => window.vantorik.audio().musicState().gain === 0);
  await waitFor(page, () => window.vantorik.audio().effectsVolume < 1e-4);
  assert.ok((await probe(page)).bus < 1e-4, 'the effects gain follows the voice switch');
  await switches();
  await waitFor(page, () => Math.abs(window.vantorik.audio().musicState().gain - 0.1) < 1e-6);
  await waitFor(page, () => window.vantorik.audio().effectsVolume === 1);

  // Off again: a voice now plays under the silent volume.
  await switches();
  await waitFor(page, () => window.vantorik.audio().effectsVolume < 1e-4);
  const before = (await probe(page)).effects.length;
  await toFlashCards(page, click);
  const quiet = (await probe(page)).effects.slice(before);
  assert.ok(quiet.length >= 2 && quiet.every((e) => e.volume < 1e-4), JSON.stringify(quiet));
  assertQuiet(seen);
  await context.close();
});

test('the back key shows the exit question in the game; leave held leaves a page to play again from', async () => {
  const { context, page, seen } = await newPage(site.browser);
  await openGame(page, site.server.url);
  await click(page, 384, 900); // the title takes no taps; the page has its history entry now
  assert.deepEqual(await page.evaluate(() => history.state), { vantorik: true });
  await waitScreen(page, 'LevelScreen');
  await settle(page, 2.2); // the menu's back key wakes after two seconds
  const asking = (on) => waitFor(page, (want) => window.vantorik.state().asking === want, on);
  // Stay and leave on the phone's board: the rows are squashed back to the pictures' shape.
  const STAY = [384, 570];
  const LEAVE = [384, 395];

  await page.keyboard.press('Escape');
  await asking(true);
  await settle(page, 0.3);
  await shot(page, 'web-leave.png');
  await page.keyboard.press('Escape'); // the back key again keeps the game
  await asking(false);
  await page.keyboard.press('Escape');
  await asking(true);
  await page.keyboard.press('Enter'); // stay is focused
  await asking(false);

  // The browser's back gesture is the back key too, and the page stays.
  await page.goBack();
  await asking(true);
  await click(page, ...STAY);
  await asking(false);
  // Quick presses on leave, by the mouse and by Tab and Enter, leave nothing.
  await page.goBack();
  await asking(true);
  for (let i = 0; i < 4; ++i) await click(page, ...LEAVE);
  // Tab to leave (the first key may only show the ring on stay).
  for (let i = 0; i < 3 && (await state(page)).focus.name !== 'leave'; ++i) {
    await page.keyboard.press('Tab');
    await settle(page, 0.1);
  }
  assert.equal((await state(page)).focus.name, 'leave');
  for (let i = 0; i < 4; ++i) await page.keyboard.press('Enter');
  await settle(page, 2.0);
  assert.equal((await state(page)).asking, true);
  assert.equal((await state(page)).running, true);
  // Enter held a second: not yet.
  await page.keyboard.down('Enter');
  await settle(page, 1.0);
  await page.keyboard.up('Enter');
  await settle(page, 1.0);
  assert.equal((await state(page)).running, true);
  // Leave held long enough, by the mouse.
  const leave = await pagePoint(page, ...LEAVE);
  await page.mouse.move(leave.x, leave.y);
  const writes = await page.evaluate(() => window.vantorik.settingsWrites());
  await page.mouse.down();
  await page.locator('#ended').waitFor({ state: 'visible' });
  await page.mouse.up();
  assert.equal((await state(page)).running, false);
  assert.equal(await page.locator('#canvas').isVisible(), false);
  await waitFor(page, () => !window.vantorik.audio().musicState().playing);
  assert.ok(await page.evaluate(() => window.vantorik.audio().closed));
  assert.equal(await page.evaluate(() => window.vantorik.settingsWrites()), writes,
               'nothing changed, so nothing more is written');
  await page.locator('#ended-title').evaluate((img) => img.decode());
  await shot(page, 'web-play-again.png');

  await page.click('#again');
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
  assert.equal((await state(page)).screen, 'MainScreen');
  assertQuiet(seen);
  await context.close();
});
