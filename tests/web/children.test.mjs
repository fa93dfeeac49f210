// Two children share a browser: the first plays by touch, the second by a switch with the
// scan. "Who is playing?" follows the title, where taps stay taps although one child scans;
// each child plays an activity of her own to its end, her figures are written under her own
// keys in IndexedDB, and after a reload each pick brings her own options again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  assertQuiet, clickNode, fiveSensesToTheEnd, node, openGame, settle, state, storeSettings, waitFor,
  waitScreen, watchConsole, withProfiles,
} from './support.mjs';

// Ben (picture 4) scans at half a second a step; the first child plays by touch.
const SETTINGS = 'vantorik-settings 1\nint Child_2.Access_Scan_Millis 500\n'
  + 'bool Child_2.Name.Ben true\nint Child_2.PA8_Open_Level 1\nint Child_2.Picture 4\n'
  + 'bool FirstTimeCome false\nint PA8_Open_Level 1\nbool PG_FirstTimeLaunch true\n'
  + 'bool PG_FirstTimeLaunch2 true\nend\n';

async function pressWhenScanned(page, texture) {
  await waitFor(page, (t) => window.vantorik.state().focus.texture === t, texture, 30000);
  await page.keyboard.press('Enter');
}

// The switch pressed on the item until the next screen shows (a press while the screen still
// holds its input, or just after the scan moved on, is tried again).
async function switchTo(page, texture, screen) {
  for (let tries = 0; tries < 5; ++tries) {
    await pressWhenScanned(page, texture);
    try {
      await waitScreen(page, screen, 2500);
      return;
    } catch {
      // not yet
    }
  }
  assert.fail(`the switch never opened ${screen} from ${texture}`);
}

test('two children, one by touch and one by switch, each with her own progress and options',
     { timeout: 180000 }, () => withProfiles(['vantorik-children-'], async ({ server, open }) => {
  const { page } = await open(0, { hasTouch: true });
  // The page's own origin, before the game is on it.
  await page.goto(`${server.url}manifest.webmanifest`);
  await storeSettings(page, SETTINGS);
  const seen = watchConsole(page);
  await openGame(page, server.url);

  await waitScreen(page, 'WhoIsPlaying');
  await settle(page, 1.2);
  assert.equal((await state(page)).focus.scanMillis, 500, 'the pictures scan for Ben');
  await clickNode(page, 'child_1'); // a tap, not a switch press
  await waitScreen(page, 'LevelScreen');
  await settle(page);
  assert.equal((await state(page)).focus.scanMillis, 0, 'the first child plays by touch');

  // The first child: the five senses to their last card.
  await fiveSensesToTheEnd(page);
  await clickNode(page, 'PA1_Backbtn.png');
  await waitScreen(page, 'LevelScreen');
  await settle(page);

  // Ben, by his switch: the face's flash cards to their last card.
  await clickNode(page, 'playing_child');
  await waitScreen(page, 'WhoIsPlaying');
  await settle(page);
  await clickNode(page, 'child_2');
  await waitScreen(page, 'LevelScreen');
  await settle(page);
  assert.equal((await state(page)).focus.scanMillis, 500, 'Ben scans from his pick on');
  await switchTo(page, 'LS_Level_1.png', 'PlayArea_1_LevelScreen');
  await switchTo(page, 'PA1_LS_Item_1.png', 'PlayArea_1');
  for (let card = 2; card <= 9; ++card) {
    await settle(page, 1.1);
    await pressWhenScanned(page, 'PA1_Nextbtn.png');
  }
  await settle(page, 1.1);
  let settings = (await state(page)).settings;
  assert.equal(settings.GC_Finished_2, 1, 'the first child saw the senses to the end');
  assert.equal(settings['Child_2.GC_Finished_2'], undefined);
  assert.equal(settings['Child_2.GC_Finished_1'], 1, 'Ben saw his deck to the end');
  assert.equal(settings.GC_Finished_1, undefined);
  await waitFor(page, () => !window.vantorik.settingsUnsaved());

  // A restart: the same two, each with her own options.
  await page.reload();
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
  await waitScreen(page, 'WhoIsPlaying');
  await settle(page, 1.2);
  await switchTo(page, 'CH_Picture_4.png', 'LevelScreen');
  assert.equal((await state(page)).focus.scanMillis, 500, 'Ben scans again');
  await page.reload();
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
  await waitScreen(page, 'WhoIsPlaying');
  await settle(page, 1.2);
  await clickNode(page, 'child_1');
  await waitScreen(page, 'LevelScreen');
  settings = (await state(page)).settings;
  assert.equal((await state(page)).focus.scanMillis, 0, 'the first child by touch again');
  assert.equal(settings.GC_Finished_2, 1);
  assert.equal(settings['Child_2.GC_Finished_1'], 1);
  assertQuiet(seen);
}));
