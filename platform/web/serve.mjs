// A small static web server for the staged site, on 127.0.0.1 only: `make play-web`, the
// browser tests and the benchmark use it. It answers GET and HEAD with the file's type,
// byte ranges (the music streams with them) and revalidation (ETag, 304), and counts what
// it sent. `{ cacheHeaders: false }` plays a host that sends no Cache-Control and no ETag;
// `{ gzipEncoded: true }` one that sends a NAME.gz file as NAME gzip-encoded (which the browser
// unpacks before the page sees it).
//
//   node platform/web/serve.mjs [DIR] [--port N]     prints the address, serves until killed
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.mp3': 'audio/mpeg',
  '.ttf': 'font/ttf',
  '.gz': 'application/gzip',
  '.pack': 'application/octet-stream',
};

export async function serve(root, { port = 0, cacheHeaders = true, gzipEncoded = false } = {}) {
  const base = path.resolve(root);
  const stats = { requests: 0, bytes: 0, log: [] };
  const server = createServer(async (request, response) => {
    stats.requests += 1;
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = path.join(base, decodeURIComponent(url.pathname));
    if (!file.startsWith(base)) return end(response, 403);
    if (request.method !== 'GET' && request.method !== 'HEAD') return end(response, 405);
    let info;
    try {
      info = await fs.stat(file);
      if (info.isDirectory()) {
        file = path.join(file, 'index.html');
        info = await fs.stat(file);
      }
    } catch {
      return end(response, 404);
    }
    const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
    const encoded = gzipEncoded && file.endsWith('.gz');
    const type = path.extname(encoded ? file.slice(0, -'.gz'.length) : file);
    const headers = {
      'Content-Type': TYPES[type] || 'application/octet-stream',
      'Accept-Ranges': 'bytes',
    };
    if (encoded) headers['Content-Encoding'] = 'gzip';
    if (cacheHeaders) {
      headers['Cache-Control'] = 'no-cache';
      headers.ETag = etag;
      if (request.headers['if-none-match'] === etag) {
        stats.log.push({ path: url.pathname, status: 304, bytes: 0 });
        return end(response, 304, headers);
      }
    }
    let start = 0;
    let last = info.size - 1;
    let status = 200;
    const range = /^bytes=(\d*)-(\d*)$/.exec(request.headers.range || '');
    if (range && (range[1] !== '' || range[2] !== '')) {
      if (range[1] === '') {
        start = Math.max(0, info.size - Number(range[2]));
      } else {
        start = Number(range[1]);
        if (range[2] !== '') last = Math.min(last, Number(range[2]));
      }
      if (start >= info.size || last < start) {
        return end(response, 416, { 'Content-Range': `bytes */${info.size}` });
      }
      status = 206;
      headers['Content-Range'] = `bytes ${start}-${last}/${info.size}`;
    }
    headers['Content-Length'] = String(last - start + 1);
    response.writeHead(status, headers);
    stats.log.push({ path: url.pathname, status, bytes: last - start + 1 });
    if (request.method === 'HEAD' || info.size === 0) return response.end();
    stats.bytes += last - start + 1;
    createReadStream(file, { start, end: last }).pipe(response);
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    stats,
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

function end(response, status, headers = {}) {
  response.writeHead(status, headers);
  response.end();
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--port');
  const port = at >= 0 ? Number(args.splice(at, 2)[1]) : 0;
  const root = args[0] || path.join(path.dirname(fileURLToPath(import.meta.url)), '../../build/web');
  const server = await serve(root, { port });
  console.log(`Vantorik is served at ${server.url} (Ctrl-C stops it)`);
}
