// The bare page the web benchmarks measure the game against (bench/web/bare.html and the
// title's background as its one texture), staged in a folder of its own to be served.
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ROOT } from '../../tests/web/support.mjs';

export async function stageBareSite() {
  const bare = await fs.mkdtemp(path.join(os.tmpdir(), 'vantorik-bare-'));
  await fs.copyFile(path.join(ROOT, 'bench/web/bare.html'), path.join(bare, 'index.html'));
  await fs.copyFile(path.join(ROOT, 'assets/MS_BG.png'), path.join(bare, 'texture.png'));
  return bare;
}
