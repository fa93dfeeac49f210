'use strict';

// Keeps the game for offline play. Installing fills a cache named after this build with
// every file of it: the page has put in what it fetched already, so only the rest is fetched
// (on a first visit each file comes down once); activating deletes the caches of older builds. Requests are answered
// from the cache, and only what is not in it goes to the network. The music streams with
// range requests, which are cut out of the cached file.
// stage.py fills in the build and its files.
const VERSION = '@VERSION@';
const FILES = ['@FILES@'];
const CACHE = 'vantorik-' + VERSION;
// Of a pack and its plain twin, and of the two forms of the game's code, the ones this browser
// reads: the smaller ones if it can unpack them.
const UNPACKS = typeof DecompressionStream === 'function';
const CODE = ['vantorik.wasm', 'vantorik.js', 'vantorik-audio.js'];
const unused = (f) => (UNPACKS
  ? f.endsWith('-plain.pack') || CODE.includes(f)
  : FILES.includes(f.replace(/\.pack$/, '-plain.pack')) || CODE.map((n) => `${n}.gz`).includes(f));

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const wanted = FILES.filter((f) => !unused(f));
    const there = await Promise.all(wanted.map((f) => cache.match(f)));
    await cache.addAll(wanted.filter((f, i) => !there[i])
      .map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys
        .filter((key) => key.startsWith('vantorik-') && key !== CACHE)
        .map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});

async function answer(request) {
  const cache = await caches.open(CACHE);
  let cached = await cache.match(request, { ignoreSearch: true });
  if (!cached && request.mode === 'navigate') cached = await cache.match('./');
  if (!cached) return fetch(request);
  const range = request.headers.get('range');
  return range ? slice(cached, range) : cached;
}

// The part of a cached file a range request asks for ("bytes=START-" or "bytes=START-END").
async function slice(response, range) {
  const blob = await response.blob();
  const size = blob.size;
  const match = /^bytes=(\d*)-(\d*)$/.exec(range.trim());
  let start = match && match[1] !== '' ? Number(match[1]) : NaN;
  let end = match && match[2] !== '' ? Number(match[2]) : size - 1;
  if (match && match[1] === '' && match[2] !== '') {
    start = Math.max(0, size - Number(match[2])); // the last N bytes
    end = size - 1;
  }
  if (!(start >= 0) || start >= size || end < start) {
    return new Response(null, { status: 416, headers: { 'Content-Range': `bytes */${size}` } });
  }
  end = Math.min(end, size - 1);
  return new Response(blob.slice(start, end + 1), {
    status: 206,
    headers: {
      'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream',
      'Content-Range': `bytes ${start}-${end}/${size}`,
      'Content-Length': String(end - start + 1),
      'Accept-Ranges': 'bytes',
    },
  });
}
