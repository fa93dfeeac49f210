// Whatever IndexedDB holds under the settings key, the game starts: a text of any size the
// store takes crosses into the module, and one too large or a value that is not a text at all
// is moved aside whole under a key of its own, said once, and never overwritten.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PHONE, assertQuiet, openGame, siteAndBrowser, state, storeSettingsMade, waitForAsync, watchConsole } from './support.mjs';

const site = siteAndBrowser();

const FIRST_VISIT = { FirstTimeCome: false, PA8_Open_Level: 1, PG_FirstTimeLaunch: true,
                      PG_FirstTimeLaunch2: true };

// In the page: the value a case stores, made there (a Blob cannot cross from node).
function makeValue(kind) {
  const settings = (padding) => 'vantorik-settings 1\nint PA8_Open_Level 7\n'
    + `int ${'k'.repeat(padding)} 1\nbool PG_FirstTimeLaunch true\nbool PG_FirstTimeLaunch2 true\nend\n`;
  switch (kind) {
    case 'large text': return settings(900 * 1024);
    case 'oversized text': return settings(5 * 1024 * 1024);
    case 'number': return 42;
    case 'object': return { PA8_Open_Level: 7 };
    case 'blob': return new Blob([settings(10)], { type: 'text/plain' });
    default: throw new Error(kind);
  }
}

// In the page: one key of the game's IndexedDB, with a Blob read as its text.
async function readKey(key) {
  const db = await new Promise((resolve, reject) => {
    const request = indexedDB.open('vantorik', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const value = await new Promise((resolve, reject) => {
    const request = db.transaction('files').objectStore('files').get(key);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  db.close();
  if (value instanceof Blob) return { blob: await value.text() };
  return typeof value === 'string' ? { text: value.length, start: value.slice(0, 40) } : { value };
}

const cases = [
  { kind: 'large text', settings: { PA8_Open_Level: 7, PG_FirstTimeLaunch: true,
                                    PG_FirstTimeLaunch2: true, ['k'.repeat(900 * 1024)]: 1 } },
  { kind: 'oversized text', aside: 'settings.oversized', said: 'larger than settings can be' },
  { kind: 'number', aside: 'settings.unreadable', said: 'not a text but a number' },
  { kind: 'object', aside: 'settings.unreadable', said: 'not a text but an object' },
  { kind: 'blob', aside: 'settings.unreadable', said: 'not a text but a Blob' },
];

for (const c of cases) {
  test(`a stored ${c.kind} starts the game`, { timeout: 60000 }, async () => {
    const context = await site.browser.newContext(PHONE);
    const page = await context.newPage();
    // The page's own origin, before the game is on it.
    await page.goto(`${site.server.url}manifest.webmanifest`);
    await storeSettingsMade(page, makeValue, c.kind);
    const before = await page.evaluate(readKey, 'settings');
    const seen = watchConsole(page);
    await openGame(page, site.server.url);
    const settings = (await state(page)).settings;
    const warnings = seen.all.filter((line) => line.startsWith('warning:'));
    if (!c.aside) {
      assert.deepEqual(settings, c.settings);
      assert.deepEqual(warnings, []);
    } else {
      assert.deepEqual(settings, FIRST_VISIT, 'a first visit');
      assert.equal(warnings.length, 1, seen.all.join('\n'));
      assert.match(warnings[0], new RegExp(`${c.said}.*kept as "${c.aside}"`));
      assert.deepEqual(await page.evaluate(readKey, c.aside), before, 'kept whole');
      // The game's own settings replaced it under the settings key.
      await waitForAsync(page, async (read) => {
        const now = await new Function(`return (${read})`)()('settings');
        return now.start && now.start.startsWith('vantorik-settings 1');
      }, readKey.toString());
    }
    assertQuiet(seen);
    await context.close();
  });
}
