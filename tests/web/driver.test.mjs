// The e2e scripts and players of tests/e2e on the wasm build of the script driver, under
// node: the same engine and game code as the web player, compiled by emscripten, must play
// them exactly as the native driver does.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { ROOT } from './support.mjs';

const run = promisify(execFile);
const DRIVER = process.env.VANTORIK_WASM_DRIVER
  || path.join(ROOT, 'build/wasm/platform/headless/vantorik-driver.js');
const E2E = path.join(ROOT, 'tests/e2e');

let dir;
let driver; // a program the players can start like the native driver
before(async () => {
  assert.ok(existsSync(DRIVER), `no ${DRIVER}: \`make web\` builds it`);
  dir = await fs.mkdtemp(path.join(os.tmpdir(), 'vantorik-wasm-driver-'));
  driver = path.join(dir, 'vantorik-driver');
  await fs.writeFile(driver, `#!/bin/sh\nexec node ${JSON.stringify(DRIVER)} "$@"\n`, { mode: 0o755 });
});
after(async () => {
  if (dir) await fs.rm(dir, { recursive: true, force: true });
});

async function play(program, ...args) {
  try {
    await run('python3', [path.join(E2E, program), driver, ...args], { cwd: ROOT, timeout: 120000,
                                                                        maxBuffer: 1 << 26 });
  } catch (error) {
    assert.fail(`${program} ${args.join(' ')}:\n${error.stdout}\n${error.stderr}`.slice(-6000));
  }
}

const scripts = (await fs.readdir(E2E)).filter((f) => f.endsWith('.script')).sort();
for (const script of scripts) {
  test(`the script ${script}`, () => play('run_script.py', path.join(E2E, script)));
}
for (const player of ['play_sorting.py', 'play_memory.py', 'alphabet_player.py']) {
  test(`the player ${player}`, () => play(player));
}
for (const game of ['puzzle', 'missing']) {
  test(`the body game player, ${game}`, () => play('body_games.py', game));
}
