// One child moves alone between browsers: the children's list saves the playing child as a
// file of his own, and in a fresh browser "Add a child from a file" brings him in beside its
// own child, who keeps her progress; after a reload both are asked for on "Who is playing?".
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { test } from 'node:test';
import {
  assertQuiet, clickNode, node, openGame, openMenu, settle, state, storeSettings, throughTheGate,
  waitFor, waitScreen, watchConsole, withProfiles,
} from './support.mjs';

const SETTINGS = 'vantorik-settings 1\nint Child_2.GC_Finished_7 2\nbool Child_2.Name.Ben true\n'
  + 'int Child_2.PA8_Open_Level 5\nint Child_2.Picture 4\nbool FirstTimeCome false\n'
  + 'int PA8_Open_Level 9\nbool PG_FirstTimeLaunch true\nbool PG_FirstTimeLaunch2 true\nend\n';

// Through the gate, then the corner's children list.
async function toChildren(page) {
  await throughTheGate(page);
  await clickNode(page, 'children');
  await waitScreen(page, 'GrownUpsChildren');
  await settle(page, 1.2);
}

test('one child saved alone in one browser joins the child of another', { timeout: 120000 },
     () => withProfiles(['vantorik-child-a-', 'vantorik-child-b-'], async ({ server, open }) => {
  let { page } = await open(0, { hasTouch: true, acceptDownloads: true });
  await page.goto(`${server.url}manifest.webmanifest`);
  await storeSettings(page, SETTINGS);
  let seen = watchConsole(page);
  await openGame(page, server.url);
  await waitScreen(page, 'WhoIsPlaying');
  await settle(page, 1.2);
  await clickNode(page, 'child_2');
  await waitScreen(page, 'LevelScreen');
  await settle(page);
  await toChildren(page);
  const [download] = await Promise.all([page.waitForEvent('download'),
                                        clickNode(page, 'save_child')]);
  const file = await readFile(await download.path(), 'utf8');
  assert.match(file, /^vantorik-settings 1\n/);
  assert.match(file, /^int PA8_Open_Level 5$/m, "Ben's level, as today's key");
  assert.match(file, /^int Child_1\.Picture 4$/m);
  assert.doesNotMatch(file, /Child_2\./);
  assertQuiet(seen);

  ({ page } = await open(1, { hasTouch: true }));
  seen = watchConsole(page);
  await openMenu(page, server.url);
  await toChildren(page);
  const before = (await state(page)).settings;
  await clickNode(page, 'load_child');
  await waitFor(page, () => !document.getElementById('loader').hidden);
  await page.setInputFiles('#loader-file', { name: 'vantorik-progress.txt',
                                             mimeType: 'text/plain', buffer: Buffer.from(file) });
  await waitFor(page, () => (window.vantorik.state().nodes.message || {}).text
    ?.includes('child from the file is added'));
  const after = (await state(page)).settings;
  assert.equal(after['Child_2.Picture'], 4);
  assert.equal(after['Child_2.PA8_Open_Level'], 5);
  assert.equal(after['Child_2.GC_Finished_7'], 2);
  for (const [key, value] of Object.entries(before)) assert.equal(after[key], value, key);
  await waitFor(page, () => !window.vantorik.settingsUnsaved());
  await page.reload();
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
  await waitScreen(page, 'WhoIsPlaying');
  assert.ok((await state(page)).nodes.child_2, 'Ben is asked for after a reload');
  assertQuiet(seen);
}));
