// An effect is decoded whole by the browser: one whose file is far larger than any effect of
// the game is refused before it is read or decoded, said once however often it is played, and
// the game plays on.
import assert from 'node:assert/strict';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  assertQuiet, click, newPage, openGame, siteAndBrowser, waitFor,
} from './support.mjs';

const site = siteAndBrowser();

// A valid WAV of silence, 16-bit stereo at 44.1 kHz, of about `bytes` bytes: any browser
// decodes it, whatever its name says.
function silence(bytes) {
  const data = bytes - 44;
  const wav = Buffer.alloc(44 + data);
  wav.write('RIFF', 0);
  wav.writeUInt32LE(36 + data, 4);
  wav.write('WAVEfmt ', 8);
  wav.writeUInt32LE(16, 16);
  wav.writeUInt16LE(1, 20);
  wav.writeUInt16LE(2, 22);
  wav.writeUInt32LE(44100, 24);
  wav.writeUInt32LE(44100 * 4, 28);
  wav.writeUInt16LE(4, 32);
  wav.writeUInt16LE(16, 34);
  wav.write('data', 36);
  wav.writeUInt32LE(data, 40);
  return wav;
}

test('an effect too large for one is refused before it is decoded, and said once', { timeout: 60000 }, async () => {
  const size = 3 * 1024 * 1024;
  await fs.writeFile(path.join(site.server.dir, 'sounds', 'cheer.mp3'), silence(size));
  const { context, page, seen } = await newPage(site.browser);
  await openGame(page, site.server.url);
  await click(page, 384, 900); // the title takes no taps, but the browser lets sound start
  await waitFor(page, () => window.vantorik.audio().unlocked);
  const outcome = await page.evaluate(async () => {
    const audio = window.vantorik.audio();
    for (let tap = 0; tap < 3; ++tap) audio.playEffect('cheer.mp3', false, 1, 0, 1);
    return audio.decoded('cheer.mp3').then(() => 'decoded', (error) => String(error));
  });
  assert.equal(outcome, `Error: too large for an effect (${size} bytes)`);
  await waitFor(page, () => true); // a turn of the page for its console
  const said = seen.all.filter((line) => line.includes('cheer.mp3'));
  assert.deepEqual(said, [`warning: sound cheer.mp3 does not play: ${outcome}`]);
  // The others still play.
  const other = await page.evaluate(() => window.vantorik.audio().decoded('PA2_Sound_2.mp3')
    .then((buffer) => buffer.duration > 0));
  assert.equal(other, true);
  assertQuiet(seen);
  await context.close();
});
