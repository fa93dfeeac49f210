// What lasts: the settings in IndexedDB over a reload and a new browser on the same profile,
// and the sound over the page being hidden and shown again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  assertQuiet, click, newPage, openGame, setHidden, settle, siteAndBrowser, state, waitFor,
  waitScreen, watchConsole, withProfiles,
} from './support.mjs';

const site = siteAndBrowser();

const hintShown = () => {
  const s = window.vantorik.state().settings || {};
  return (s.PG_FirstTimePA1 || s.PG_FirstTimePA2) && !window.vantorik.settingsUnsaved();
};

test('settings survive a reload and a new browser on the same profile', { timeout: 60000 },
     () => withProfiles(['vantorik-profile-'], async ({ server, open }) => {
  let { page } = await open(0);
  let seen = watchConsole(page);
  await openGame(page, server.url);
  const first = (await state(page)).settings;
  assert.deepEqual(first, { FirstTimeCome: false, PA8_Open_Level: 1, PG_FirstTimeLaunch: true,
                            PG_FirstTimeLaunch2: true });
  // Single and paired parts: its first part shows a hint once per installation, and the
  // game stores that it did at once.
  await waitScreen(page, 'LevelScreen');
  await settle(page);
  await click(page, 373, 265);
  await waitScreen(page, 'PlayArea_6');
  await waitFor(page, hintShown);
  const played = (await state(page)).settings;
  assert.equal(Object.keys(played).length, 5, JSON.stringify(played));

  await page.reload();
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
  assert.deepEqual((await state(page)).settings, played, 'after a reload');
  assertQuiet(seen);

  ({ page } = await open(0));
  seen = watchConsole(page);
  await openGame(page, server.url);
  assert.deepEqual((await state(page)).settings, played, 'in a new browser');
  assertQuiet(seen);
}, { server: site.server }));

test('a hidden page pauses the music and the effects, a shown one resumes them', { timeout: 60000 }, async () => {
  const { context, page, seen } = await newPage(site.browser);
  await openGame(page, site.server.url);
  await click(page, 384, 900); // the title takes no taps, but the browser lets sound start
  await waitFor(page, () => window.vantorik.audio().musicState().playing);
  // A looping effect on the audio layer, to see it stop where it was and go on from there.
  const effect = await page.evaluate(() => window.vantorik.audio()
    .playEffect('PA2_Sound_2.mp3', true, 1, 0, 1));
  const running = (id) => {
    const e = window.vantorik.audio().effects.get(id);
    return e && e.source && window.vantorik.audio().context.currentTime - e.startedAt > 0.2;
  };
  await waitFor(page, running, effect);

  await setHidden(page, true);
  await waitFor(page, () => {
    const music = window.vantorik.audio().musicState();
    return !music.playing && music.paused && music.contextState === 'suspended';
  });
  assert.equal((await state(page)).hidden, true);
  const paused = await page.evaluate((id) => {
    const e = window.vantorik.audio().effects.get(id);
    return { source: !!e.source, offset: e.offset };
  }, effect);
  assert.equal(paused.source, false, 'the effect stopped');
  assert.ok(paused.offset > 0.2, `and knows where it was: ${paused.offset} s`);

  await setHidden(page, false);
  await waitFor(page, () => {
    const music = window.vantorik.audio().musicState();
    return music.playing && !music.paused && music.contextState === 'running';
  });
  assert.equal((await state(page)).hidden, false);
  await waitFor(page, running, effect);
  const events = (await page.evaluate(() => window.vantorik.audio().probe.music)).map((m) => m.what);
  assert.deepEqual(events.slice(-2), ['pause', 'resume']);
  assertQuiet(seen);
  await context.close();
});
