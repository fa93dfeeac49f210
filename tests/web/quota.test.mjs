// A settings write the browser refuses for want of space (Chromium aborts the transaction with
// a QuotaExceededError and reports no error event): one warning, the game plays on with its
// settings, and once there is room the next save writes them all. The refusal is made as the
// browser makes it: the put succeeds, then the transaction aborts, with no error event.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  assertQuiet, click, newPage, openMenu, settle, siteAndBrowser, state, waitFor, waitForAsync,
  waitScreen,
} from './support.mjs';

const site = siteAndBrowser();

// In the page: the stored settings text.
async function storedText() {
  const db = await new Promise((resolve, reject) => {
    const request = indexedDB.open('vantorik', 1);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const value = await new Promise((resolve, reject) => {
    const request = db.transaction('files').objectStore('files').get('settings');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  db.close();
  return value;
}

// In the page: every write transaction from now on aborts once its put has succeeded, or
// none does (`on` false).
function refuseWrites(on) {
  window.refusingWrites = on;
  if (window.writesPatched) return;
  window.writesPatched = true;
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function patched(...args) {
    const t = transaction.apply(this, args);
    if (!window.refusingWrites || args[1] !== 'readwrite') return t;
    t.commit = () => {}; // the commit the page asks for is the browser's to refuse
    const objectStore = t.objectStore.bind(t);
    t.objectStore = (name) => {
      const files = objectStore(name);
      const put = files.put.bind(files);
      files.put = (...values) => {
        const request = put(...values);
        request.addEventListener('success', () => t.abort());
        return request;
      };
      return files;
    };
    return t;
  };
}

async function clickNode(page, name) {
  const found = (await state(page)).nodes[name];
  assert.ok(found, `no ${name}`);
  await click(page, found.x, found.y);
}

test('a write refused for want of space is said once and made at the next save',
     { timeout: 90000 }, async () => {
  const { context, page, seen } = await newPage(site.browser);
  await openMenu(page, site.server.url);
  await waitFor(page, () => !window.vantorik.settingsUnsaved());
  await page.evaluate(refuseWrites, true);

  // Single and paired parts store their first hint at once, the menu what was played.
  await click(page, 373, 265);
  await waitScreen(page, 'PlayArea_6');
  await waitFor(page, () => {
    const s = window.vantorik.state().settings || {};
    return s.PG_FirstTimePA1 || s.PG_FirstTimePA2;
  });
  await settle(page, 2);
  await clickNode(page, 'PA1_Backbtn.png');
  await waitScreen(page, 'LevelScreen');
  await settle(page);
  const warnings = () => seen.all.filter((line) => line.includes('settings not stored'));
  await waitFor(page, () => window.vantorik.settingsUnsaved());
  assert.equal(warnings().length, 1, seen.all.join('\n'));
  assert.match(warnings()[0], /^warning: settings not stored: .*kept in memory/);
  const kept = (await state(page)).settings;
  assert.ok(kept.PG_FirstTimePA1 || kept.PG_FirstTimePA2, 'the game keeps what it could not store');
  assert.ok(!(await page.evaluate(storedText)).includes('PG_FirstTimePA'));

  // Room again: the next save (the five senses opened and left) writes everything.
  await page.evaluate(refuseWrites, false);
  await clickNode(page, 'LS_Level_2.png');
  await waitScreen(page, 'PlayArea_2');
  await settle(page, 1.5);
  await clickNode(page, 'PA1_Backbtn.png');
  await waitScreen(page, 'LevelScreen');
  await waitFor(page, () => !window.vantorik.settingsUnsaved());
  await waitForAsync(page, async (read) => {
    const text = await new Function(`return (${read})`)()();
    return text.includes('PG_FirstTimePA') && text.includes('GC_Last_Played_2');
  }, storedText.toString());
  assert.equal(warnings().length, 1, 'no more warnings');
  assertQuiet(seen);
  await context.close();
});
