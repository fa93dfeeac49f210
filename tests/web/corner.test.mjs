// Moving progress in a browser: the grown-ups' corner saves the settings as a file in one
// profile and loads it in a fresh one, which then shows the same figures; a damaged file is
// refused with a message and changes nothing.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { test } from 'node:test';
import {
  assertQuiet, clickNode, fiveSensesToTheEnd, node, openMenu, settle, state, throughTheGate,
  waitFor, waitScreen, watchConsole, withProfiles,
} from './support.mjs';

const FIGURES = ['figures_1', 'figures_2', 'figures_3', 'figures_7', 'figures_categories',
                 'alphabet_level'];

async function figures(page) {
  const out = {};
  for (const name of FIGURES) out[name] = (await node(page, name)).text;
  return out;
}

test('progress saved in one profile loads in a fresh one; a damaged file changes nothing',
     { timeout: 120000 },
     () => withProfiles(['vantorik-corner-a-', 'vantorik-corner-b-'], async ({ server, open }) => {
  // The first browser: the five senses to their last card, then the corner saves.
  let { page } = await open(0, { hasTouch: true, acceptDownloads: true });
  let seen = watchConsole(page);
  await openMenu(page, server.url);
  await fiveSensesToTheEnd(page);
  assert.equal((await state(page)).settings.GC_Finished_2, 1, 'the last card counts');
  await clickNode(page, 'PA1_Backbtn.png');
  await waitScreen(page, 'LevelScreen');
  await settle(page);
  await throughTheGate(page);
  const saved = await figures(page);
  assert.match(saved.figures_2, /^Five Senses: 1 time seen to the end, last played /);
  const [download] = await Promise.all([page.waitForEvent('download'),
                                        clickNode(page, 'save_progress')]);
  assert.equal(download.suggestedFilename(), 'vantorik-progress.txt');
  const file = await readFile(await download.path(), 'utf8');
  assert.match(file, /^vantorik-settings 1\n/);
  const before = (await state(page)).settings;
  assertQuiet(seen);

  // A fresh browser: nothing played; a damaged file is refused; the saved one loads.
  ({ page } = await open(1, { hasTouch: true }));
  seen = watchConsole(page);
  await openMenu(page, server.url);
  await throughTheGate(page);
  assert.equal((await figures(page)).figures_2, 'Five Senses: not played yet');
  const fresh = (await state(page)).settings;

  await clickNode(page, 'load_progress');
  await waitFor(page, () => !document.getElementById('loader').hidden);
  const damaged = file.replace(/^int GC_Finished_2 1$/m, 'int GC_Finished_2 lots');
  assert.notEqual(damaged, file);
  await page.setInputFiles('#loader-file', { name: 'vantorik-progress.txt',
                                             mimeType: 'text/plain',
                                             buffer: Buffer.from(damaged) });
  await waitFor(page, () => (window.vantorik.state().nodes.message || {}).text
    ?.includes('damaged'));
  assert.deepEqual((await state(page)).settings, fresh, 'a damaged file changes nothing');
  assert.equal((await figures(page)).figures_2, 'Five Senses: not played yet');

  await settle(page, 1.2);
  await clickNode(page, 'load_progress');
  await waitFor(page, () => !document.getElementById('loader').hidden);
  await page.setInputFiles('#loader-file', { name: 'vantorik-progress.txt',
                                             mimeType: 'text/plain', buffer: Buffer.from(file) });
  await waitFor(page, () => (window.vantorik.state().nodes.message || {}).text
    ?.includes('loaded'));
  await settle(page, 0.2);
  assert.deepEqual(await figures(page), saved, 'the same figures in the fresh browser');
  assert.deepEqual((await state(page)).settings, before);
  await waitFor(page, () => !window.vantorik.settingsUnsaved());
  await page.reload();
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
  assert.deepEqual((await state(page)).settings, before, 'kept in the fresh profile');
  assertQuiet(seen);
}));

// A file with progress but without the first-launch flags keeps its level once loaded and
// after the page is opened again: the next start does not take it for a first visit.
test('a loaded file without the launch flags keeps its level across a reload',
     { timeout: 120000 },
     () => withProfiles(['vantorik-corner-bare-'], async ({ server, open }) => {
  const { page } = await open(0, { hasTouch: true });
  const seen = watchConsole(page);
  await openMenu(page, server.url);
  await throughTheGate(page);
  await clickNode(page, 'load_progress');
  await waitFor(page, () => !document.getElementById('loader').hidden);
  await page.setInputFiles('#loader-file', {
    name: 'vantorik-progress.txt', mimeType: 'text/plain',
    buffer: Buffer.from('vantorik-settings 1\nint PA8_Open_Level 9\nend\n') });
  await waitFor(page, () => (window.vantorik.state().nodes.message || {}).text
    ?.includes('loaded'));
  await settle(page, 0.2);
  const nine = 'Alphabet: next word 9 of 26, "Indexfinger"';
  assert.equal((await node(page, 'alphabet_level')).text, nine);
  await waitFor(page, () => !window.vantorik.settingsUnsaved());
  await page.reload();
  await page.waitForFunction(() => window.vantorik && window.vantorik.firstFrameAt());
  const settings = (await state(page)).settings;
  assert.equal(settings.PA8_Open_Level, 9, 'the level after the reload');
  assert.equal(settings.PG_FirstTimeLaunch2, true);
  await waitScreen(page, 'LevelScreen');
  await settle(page);
  await throughTheGate(page);
  assert.equal((await node(page, 'alphabet_level')).text, nine);
  assertQuiet(seen);
}));
