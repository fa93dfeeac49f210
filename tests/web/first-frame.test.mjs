// What the page does for the game's first frame before the module is in: it makes the WebGL
// context and builds the renderer's shader program on it, and has the browser decode the
// title's pictures on its own threads; the renderer takes both over. The title drawn from the
// browser's pictures is the title the game draws from its own decoding, pixel for pixel (also
// when the browser's decoder never answers), and a program that does not build still ends in
// the page's panel.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  assertQuiet, newPage, openGame, siteAndBrowser, waitFor, waitScreen,
} from './support.mjs';

const site = siteAndBrowser();

// Before the page's scripts: the programs made and the pictures uploaded as ImageBitmaps on any
// WebGL context, and the game's first frame read back the moment it is drawn.
function watchWebGl() {
  const P = WebGLRenderingContext.prototype;
  window.seenGl = { programs: 0, links: 0, bitmaps: 0 };
  const createProgram = P.createProgram;
  P.createProgram = function (...args) {
    window.seenGl.programs += 1;
    return createProgram.apply(this, args);
  };
  const linkProgram = P.linkProgram;
  P.linkProgram = function (...args) {
    window.seenGl.links += 1;
    return linkProgram.apply(this, args);
  };
  const texImage2D = P.texImage2D;
  P.texImage2D = function (...args) {
    if (args.at(-1) instanceof ImageBitmap) window.seenGl.bitmaps += 1;
    return texImage2D.apply(this, args);
  };
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    if (name === 'vantorik-first-frame') {
      const canvas = document.getElementById('canvas');
      const gl = canvas.getContext('webgl');
      const pixels = new Uint8Array(canvas.width * canvas.height * 4);
      gl.readPixels(0, 0, canvas.width, canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      window.firstFrame = { width: canvas.width, height: canvas.height, data: Array.from(pixels),
                            bitmaps: window.seenGl.bitmaps };
    }
    return mark(name, ...rest);
  };
}

async function firstVisit(before) {
  const opened = await newPage(site.browser, { init: watchWebGl });
  if (before) await opened.page.addInitScript(before);
  return opened;
}

test('the game draws with the program the page built, and the title with the pictures the '
     + 'browser decoded, the same pixels as the game decodes', async () => {
  const frames = [];
  // The title's first frame shows two of its four pictures (the other words are still off the
  // canvas): only those two are uploaded for it, the others once they move into view.
  for (const [way, before, bitmaps, first] of [
    ['an ImageDecoder', null, 4, 2],
    ['createImageBitmap', () => { delete window.ImageDecoder; }, 4, 2],
    ['a decoder that never answers', () => {
      ImageDecoder.prototype.decode = () => new Promise(() => {});
    }, 0, 0],
    ['the game', () => {
      delete window.ImageDecoder;
      delete window.createImageBitmap;
    }, 0, 0],
  ]) {
    const { context, page, seen } = await firstVisit(before);
    try {
      await openGame(page, site.server.url);
      await page.waitForFunction(() => window.firstFrame);
      frames.push(await page.evaluate(() => window.firstFrame));
      assert.equal(frames.at(-1).bitmaps, first, `${way}: the pictures uploaded for the first frame`);
      await waitScreen(page, 'LevelScreen');
      const gl = await page.evaluate(() => window.seenGl);
      assert.equal(gl.programs, 1, `${way}: one shader program, the page's`);
      assert.equal(gl.links, 1, `${way}: linked once`);
      assert.equal(gl.bitmaps, bitmaps, `${way}: the title's pictures as the browser decoded them`);
      assertQuiet(seen);
    } finally {
      await context.close();
    }
  }
  const game = frames.at(-1);
  for (const [i, browser] of frames.slice(0, -1).entries()) {
    assert.deepEqual([browser.width, browser.height], [game.width, game.height]);
    let apart = 0;
    let worst = 0;
    for (let j = 0; j < game.data.length; ++j) {
      const d = Math.abs(browser.data[j] - game.data[j]);
      if (d) apart += 1;
      worst = Math.max(worst, d);
    }
    assert.equal(apart, 0, `way ${i + 1}: ${apart} bytes of the first frame differ, by up to ${worst}`);
  }
});

test('a shader program that does not build ends in the page\'s panel', async () => {
  // Every fragment shader of the page is spoiled.
  const { context, page, seen } = await firstVisit(() => {
    const shaderSource = WebGLRenderingContext.prototype.shaderSource;
    WebGLRenderingContext.prototype.shaderSource = function (shader, source) {
      return shaderSource.call(this, shader,
                               source.includes('gl_FragColor') ? `${source}\nnot glsl` : source);
    };
  });
  try {
    await page.goto(`${site.server.url}?seed=1`);
    await waitFor(page, () => !document.getElementById('failed').hidden);
    assert.ok(seen.errors.some((e) => /fragment shader/.test(e)), seen.all.join('\n'));
    assert.equal(await page.evaluate(() => window.vantorik.ended()), true);
  } finally {
    await context.close();
  }
});
