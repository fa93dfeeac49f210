'use strict';

// The page around the game: it lays out the canvas, makes the WebGL context, fetches the
// title's pack (its pictures) and reads the stored settings while the module compiles, then
// starts the game (platform/web/main.cpp). The menu's pack follows behind the title, then one
// pack per activity in the menu's order, then the sounds; each screen opens once the packs it
// needs are in (the title hands over to the menu once the menu's is). The game calls back
// through library_vantorik.js into `page` below: packaged files, logs, the settings to store,
// the page shown once the child has chosen to leave.
//
// Also here: sound is unlocked on every tap (vantorik-audio.js), the browser's back gesture
// is the game's back key (a history entry of our own), and once every file has arrived the
// page hands what it fetched to the service worker's cache and registers the worker, so
// that the game plays offline from then on without a file fetched twice.
(function () {
  const canvas = document.getElementById('canvas');
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);
  const soundUrl = (name) => 'sounds/' + encodeURIComponent(name);
  // The game's files are asked for under the name of their build (stage.py writes it in), so
  // that no cache anywhere hands out a module of one build with the page of another.
  const build = (name) => `${name}?v=@BUILD@`;
  // The service worker's cache of this build (sw.js names it the same).
  const CACHE = 'vantorik-@VERSION@';
  const levels = [console.debug, console.info, console.warn, console.error];

  // --- layout ----------------------------------------------------------------------------

  // The whole window on a portrait screen; on a wider one, the largest 3:4 box (the
  // game's canvas is 768 by 1024) in the middle. The game draws in device pixels: it sizes
  // the drawing buffer itself each frame (WebPlatform.cpp, frameFor), this only gives the
  // canvas that size from the start, so that the buffer is not made twice.
  function layout() {
    const w = window.innerWidth;
    const h = window.innerHeight;
    const width = Math.min(w, Math.round((h * 3) / 4));
    canvas.style.width = width + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((w - width) / 2) + 'px';
    canvas.style.top = '0px';
    if (!module) {
      const ratio = window.devicePixelRatio || 1;
      canvas.width = Math.max(1, Math.round(width * ratio));
      canvas.height = Math.max(1, Math.round(h * ratio));
    }
    placeTitlePicture();
  }

  // --- the title as plain pictures, until the game's first frame -------------------------

  // Once the title's pack is in (long before the module on a slow line), the page shows
  // the title as the game's first frame will draw it: the background over the canvas and the
  // three words where MainScreen starts them, in design points of the 768 by 1024 canvas
  // (centres, y upwards), each word as high as the game draws it and the three larger about the
  // middle on a tall canvas. Drawn with unsnapped transforms, the
  // browser's pictures match the game's first frame to a few levels of a colour at the words'
  // edges (tests/web/start.test.mjs), so nothing moves when the game takes over. Only where
  // every picture is drawn at least at its own size (phones, tablets): a browser shrinks a
  // picture with a filter of its own, which the GPU's sampling does not match, so a small
  // window at one device pixel a CSS pixel keeps the loading cover.
  // Each '@NAME@' here is one of the game's own values, which stage.py writes in from its headers
  // (game/menus/TitleLayout.hpp, game/app/ScreenProfile.hpp): the background, the words
  // ([picture, x, y] each), how tall a canvas is tall (height over width), the words' height
  // there and elsewhere, and their growth there.
  const TITLE_BACKGROUND = '@TITLE_BACKGROUND@';
  const TITLE_WORDS = '@TITLE_WORDS@';
  let titlePicture = null; // { holder, images, forget } while it shows

  // The words' height and the group's growth on this canvas, as the game chooses them.
  function titleScales() {
    const tall = canvas.height / canvas.width >= '@TALL_RATIO@';
    return { high: tall ? '@TALL_HIGH@' : '@HIGH@', grown: tall ? '@TALL_GROWTH@' : 1 };
  }

  // Whether the module's last byte has come (the browser's timing of the fetch says so).
  const moduleIn = () => performance.getEntriesByType('resource')
    .some((e) => /\/vantorik\.wasm(\.gz)?\?/.test(e.name) && e.responseEnd > 0);

  // Whether the title's pictures are drawn at least at their own size on this canvas.
  function titleGrows() {
    const { high, grown } = titleScales();
    return canvas.width >= 768 && canvas.height * high * grown >= 1024;
  }

  // On a fast line the module is in soon after the title's pack and the game's frame follows
  // within a few frames: the pictures would only hold it up. They wait that long to know.
  const FAST_LINE_MS = 50;

  function showTitlePicture(files) {
    if (!titleGrows() || moduleIn()) return;
    const images = [TITLE_BACKGROUND, ...TITLE_WORDS.map(([name]) => name)].map((name) => {
      const image = new Image();
      image.alt = '';
      image.src = URL.createObjectURL(new Blob([files.get(name)], { type: 'image/png' }));
      return image;
    });
    const forget = () => images.forEach((image) => URL.revokeObjectURL(image.src));
    // A picture that does not decode leaves the loading cover until the game's frame.
    Promise.all(images.map((image) => image.decode())).then(() => {
      if (firstFrameAt !== null || ended || !titleGrows() || moduleIn()) return forget();
      const holder = document.createElement('div');
      holder.id = 'title-picture';
      holder.setAttribute('aria-hidden', 'true');
      holder.append(...images);
      canvas.after(holder);
      titlePicture = { holder, images, forget };
      placeTitlePicture();
      $('loading').hidden = true;
    }, forget);
  }

  function placeTitlePicture() {
    if (!titlePicture) return;
    if (!titleGrows()) {
      $('loading').hidden = false;
      hideTitlePicture();
      return;
    }
    const { holder, images: [background, ...words] } = titlePicture;
    const width = parseFloat(canvas.style.width);
    const height = parseFloat(canvas.style.height);
    Object.assign(holder.style, { left: canvas.style.left, top: canvas.style.top,
                                  width: `${width}px`, height: `${height}px` });
    Object.assign(background.style, { width: `${width}px`, height: `${height}px` });
    const { high, grown } = titleScales();
    words.forEach((image, i) => {
      const [, x, y] = TITLE_WORDS[i];
      const w = image.naturalWidth * grown;
      const h = image.naturalHeight * high * grown;
      const left = (384 + (x - 384) * grown - w / 2) / 768 * width;
      const top = (1024 - (512 + (y - 512) * grown + h / 2)) / 1024 * height;
      image.style.width = `${image.naturalWidth}px`;
      image.style.height = `${image.naturalHeight}px`;
      image.style.transform = `translate(${left}px, ${top}px) scale(${(w / 768 * width)
        / image.naturalWidth}, ${(h / 1024 * height) / image.naturalHeight})`;
    });
  }

  function hideTitlePicture() {
    if (!titlePicture) return;
    titlePicture.holder.remove();
    titlePicture.forget();
    titlePicture = null;
  }

  // --- the packs of pictures, fonts and particle files ----------------------------------

  const unpack = typeof DecompressionStream === 'function';
  // The title's and the menu's packs hold nothing compressed. In the later ones the fonts and
  // particle files come gzip-compressed; a browser that cannot unpack them gets plain twins.
  const TITLE_PACK = 'vantorik-title.pack';
  // The menu's pictures, asked for as soon as the title's are in: the title waits only for them.
  const MENU_PACK = 'vantorik-menu.pack';
  // The packs after the menu's, in the order they are fetched (stage.py writes them in from
  // the game's sources), each as [compressed, plain].
  const LATER_PACKS = '@PACKS@'.map(([packed, plain]) => (unpack ? packed : plain));
  // The last pack each screen needs (0 the title's, 1 the menu's, 2 the first later one).
  const SCREEN_PACKS = '@WAITS@';

  // --- the files of the first frame ------------------------------------------------------

  // What the page's head asked for already (index.html) is taken from there, once; anything
  // else, or asked again, is fetched now.
  const early = window.vantorikEarly || {};
  function fetchFile(name) {
    const asked = early[name];
    delete early[name];
    return asked || fetch(build(name));
  }

  // The game's code comes gzip-compressed where this browser can unpack it (stage.py stages
  // both forms): a third of the bytes from a host that does not compress. A host that unpacks
  // .gz files itself hands over the plain bytes, which go through as they are.
  const codeFile = (name) => (unpack ? `${name}.gz` : name);
  const GZIP = [0x1f, 0x8b];

  async function fetchCode(name, type) {
    const response = await fetchFile(codeFile(name));
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    if (!unpack) return response;
    // The first bytes tell; the rest streams on, so the module compiles while it arrives.
    const reader = response.body.getReader();
    let head = new Uint8Array(0);
    let done = false;
    while (head.length < GZIP.length && !done) {
      const chunk = await reader.read();
      done = chunk.done;
      if (chunk.value) {
        const joined = new Uint8Array(head.length + chunk.value.length);
        joined.set(head);
        joined.set(chunk.value, head.length);
        head = joined;
      }
    }
    const body = new ReadableStream({
      start(controller) {
        if (head.length) controller.enqueue(head);
        if (done) controller.close();
      },
      async pull(controller) {
        const chunk = await reader.read();
        if (chunk.done) controller.close();
        else controller.enqueue(chunk.value);
      },
      cancel: (why) => reader.cancel(why),
    });
    const zipped = GZIP.every((byte, i) => head[i] === byte);
    return new Response(zipped ? body.pipeThrough(new DecompressionStream('gzip')) : body,
                        { headers: { 'Content-Type': type } });
  }

  // The sound layer and the game's script, each run as soon as it is in.
  async function runScript(name) {
    const text = await (await fetchCode(name, 'text/javascript')).text();
    const script = document.createElement('script');
    script.textContent = text;
    document.head.appendChild(script);
  }

  async function loadPack(name) {
    const response = await fetchFile(name);
    if (!response.ok) throw new Error(`the game's pictures: ${response.status}`);
    const bytes = new Uint8Array(await response.arrayBuffer());
    const magic = 'VKPACK1\n';
    for (let i = 0; i < magic.length; ++i) {
      if (bytes[i] !== magic.charCodeAt(i)) throw new Error("the game's pictures are damaged");
    }
    const length = new DataView(bytes.buffer, bytes.byteOffset + 8, 4).getUint32(0, true);
    const index = JSON.parse(new TextDecoder().decode(bytes.subarray(12, 12 + length)));
    const data = bytes.subarray(12 + length);
    const files = new Map();
    await Promise.all(Object.entries(index.files).map(async ([name, [offset, size, zipped]]) => {
      let file = data.subarray(offset, offset + size);
      if (zipped) {
        const plain = new Blob([file]).stream().pipeThrough(new DecompressionStream('gzip'));
        file = new Uint8Array(await new Response(plain).arrayBuffer());
      }
      files.set(name, file);
    }));
    return { files, sounds: index.sounds };
  }

  // --- the settings in IndexedDB ---------------------------------------------------------

  // As the settings file's (FileStore::kMaxFileBytes).
  const SETTINGS_CAP = 1 << 20;

  function describeValue(value) {
    if (value === null) return 'null';
    if (typeof Blob === 'function' && value instanceof Blob) return `a Blob of ${value.size} bytes`;
    if (Array.isArray(value)) return 'a list';
    return typeof value === 'object' ? 'an object' : `a ${typeof value}`;
  }

  const store = {
    db: null,
    latest: null, // the text last handed over by the game
    unsaved: false, // a write of it has not completed yet
    failing: false, // said once until a write succeeds
    writes: 0, // writes completed
    opened: null, // the promise of open()
    open() {
      this.opened = new Promise((resolve, reject) => {
        if (!window.indexedDB) return reject(new Error('no IndexedDB'));
        const request = indexedDB.open('vantorik', 1);
        request.onupgradeneeded = () => request.result.createObjectStore('files');
        request.onsuccess = () => resolve((this.db = request.result));
        request.onerror = () => reject(request.error);
      });
      return this.opened;
    },
    read(key) {
      return new Promise((resolve, reject) => {
        const request = this.db.transaction('files').objectStore('files').get(key);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
    },
    // The stored settings as the game takes them: a text of at most SETTINGS_CAP bytes, or ''
    // on a first visit. Anything else (a text too long, a number, an object, a Blob) is moved
    // whole under a key of its own and said once, so that the game's first write replaces
    // nothing that could still be saved.
    async readSettings() {
      const value = await this.read('settings');
      if (value === undefined) return '';
      let why = null;
      let aside = 'settings.unreadable';
      if (typeof value !== 'string') {
        why = `not a text but ${describeValue(value)}`;
      } else if (value.length > SETTINGS_CAP || (value.length * 3 > SETTINGS_CAP
                 && new TextEncoder().encode(value).length > SETTINGS_CAP)) {
        why = `larger than settings can be (${SETTINGS_CAP} bytes)`;
        aside = 'settings.oversized';
      }
      if (!why) return value;
      await new Promise((resolve, reject) => {
        const transaction = this.db.transaction('files', 'readwrite');
        const files = transaction.objectStore('files');
        files.put(value, aside);
        files.delete('settings');
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
      });
      console.warn(`settings: the stored settings are ${why}: they are kept as "${aside}", and `
                   + 'the game starts with new ones');
      return '';
    },
    write(key, text) {
      if (!this.db) {
        // A first visit starts the game before the database is made: written once it is.
        if (key === 'settings') this.unsaved = true;
        if (this.opened) this.opened.then(() => this.write(key, text), () => {});
        return;
      }
      const transaction = this.db.transaction('files', 'readwrite');
      transaction.objectStore('files').put(text, key);
      if (key === 'settings') {
        this.unsaved = true;
        transaction.oncomplete = () => {
          this.writes += 1;
          this.failing = false;
          if (this.latest === text) this.unsaved = false;
        };
      }
      // A full quota may only abort the transaction (Chromium): one warning a run, kept.
      const failed = () => {
        if (key === 'settings') this.unsaved = true;
        if (this.failing) return;
        this.failing = true;
        const why = transaction.error || 'the write was aborted';
        console.warn(`settings not stored: ${why}; they are kept in memory and written again `
                     + 'at the next save');
      };
      transaction.onerror = failed;
      transaction.onabort = failed;
      if (transaction.commit) transaction.commit();
    },
    save(text) {
      this.latest = text;
      this.write('settings', text);
    },
  };

  // --- the WebGL context and the game's shaders -----------------------------------------

  // WebGL takes a while to make its context: it is made before the game starts, with the
  // attributes WebPlatform::openContext asks for, which then finds it made. The game's shader
  // program (the renderer's sources, which stage.py writes in) is built on it at once: the
  // GPU's threads build it while the module is still on its way, and the renderer takes it
  // over (library_vantorik.js). Nothing here asks how the build went: the game does, after
  // its first frame.
  const SHADERS = '@SHADERS@';
  let shaders = null; // { program, shaders: [vertex, fragment], sources } until the game takes it
  let contextMade = false;

  function makeContext() {
    if (contextMade) return;
    contextMade = true;
    const gl = canvas.getContext('webgl', { alpha: false, depth: false, stencil: false,
                                            antialias: false, premultipliedAlpha: true,
                                            preserveDrawingBuffer: true });
    if (!gl) return; // the game says so
    gl.getExtension('KHR_parallel_shader_compile');
    const program = gl.createProgram();
    const made = [gl.VERTEX_SHADER, gl.FRAGMENT_SHADER].map((type, i) => {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, SHADERS.sources[i]);
      gl.compileShader(shader);
      gl.attachShader(program, shader);
      return shader;
    });
    SHADERS.attributes.forEach((name, place) => gl.bindAttribLocation(program, place, name));
    gl.linkProgram(program);
    gl.flush();
    shaders = { program, shaders: made, sources: SHADERS.sources, gl };
  }

  // The browser checks a program's link before its first use, and keeps the answer. It is
  // asked here once the module is compiled, before the game's script has run: the
  // program has been building for a while by then, and the game's start does not wait for
  // the GPU to answer (where the browser can tell whether it is built without waiting, only
  // then).
  function askProgram() {
    if (!shaders) return;
    const { gl, program } = shaders;
    const parallel = gl.getExtension('KHR_parallel_shader_compile');
    if (!parallel || gl.getProgramParameter(program, parallel.COMPLETION_STATUS_KHR)) {
      gl.getProgramParameter(program, gl.LINK_STATUS);
    }
  }

  // --- the title's pictures, decoded by the browser -------------------------------------

  // As soon as the title's pack is in, the browser decodes its pictures on threads of its own,
  // while the module is still on its way; the renderer then takes each as a texture of its
  // own (library_vantorik.js) instead of decoding it on the page's one thread. An ImageDecoder
  // reads the bytes as they are (a Blob for createImageBitmap first goes the long way round
  // the browser's processes, twenty milliseconds and more); its frame becomes an ImageBitmap,
  // which the GPU takes quickest. Premultiplied as the renderer premultiplies and without
  // colour conversion: the same pixels. A picture the browser cannot decode, or any asked for
  // long after the first frame, the game decodes itself. Each is taken when a frame first
  // shows it (the title's first frame shows two of its four).
  // The renderer draws each of them from a texture of its own even where the browser did not
  // decode it, so that the title looks the same either way.
  const decoded = new Map(); // name -> ImageBitmap, or null where not decoded, until taken
  const AS_THE_GAME = { premultiplyAlpha: 'premultiply', colorSpaceConversion: 'none' };

  async function decodePicture(bytes) {
    if (typeof createImageBitmap !== 'function') throw new Error('no decoder');
    if (typeof ImageDecoder !== 'function') {
      return createImageBitmap(new Blob([bytes], { type: 'image/png' }), AS_THE_GAME);
    }
    const decoder = new ImageDecoder({ data: bytes, type: 'image/png', premultiplyAlpha: 'none',
                                       colorSpaceConversion: 'none' });
    try {
      const frame = (await decoder.decode()).image;
      try {
        return await createImageBitmap(frame, AS_THE_GAME);
      } finally {
        frame.close();
      }
    } finally {
      decoder.close();
    }
  }

  function decodeTitle(files) {
    const pictures = [...files].filter(([name]) => name.endsWith('.png'));
    for (const [name] of pictures) decoded.set(name, null);
    return Promise.all(pictures.map(([name, bytes]) => decodePicture(bytes).then((picture) => {
      if (decoded.has(name) && decoded.get(name) === null) decoded.set(name, picture);
      else picture.close();
    }, () => {})));
  }

  const FORGET_DECODED_MS = 15000;
  function forgetDecoded() {
    for (const picture of decoded.values()) if (picture) picture.close();
    decoded.clear();
  }

  // --- the game --------------------------------------------------------------------------

  let module = null;
  let pack = null; // { files: name -> bytes, sounds: [name] }: the title's, then everything
  let menuArrived = false;
  let restArrived = false;
  let packsIn = 1; // how many packs are in, the title's first
  let ended = false;
  let backEntry = false;
  let firstFrameAt = null;

  const page = {
    canvas,
    audio: null,
    // Whether the page holds such a picture, decoded or still decoding.
    hasPicture: (name) => decoded.has(name),
    // A picture the browser decoded (null: one it did not), once.
    takePicture(name) {
      const picture = decoded.get(name);
      decoded.delete(name);
      return picture;
    },
    // The shader program built with the context, once.
    takeShaders() {
      const taken = shaders;
      shaders = null;
      return taken;
    },
    // A file whose pack is still to come is missing for now: the game says so and asks again.
    asset(name) {
      return pack.files.get(name);
    },
    log(level, tag, message) {
      (levels[level] || console.log).call(console, `${tag}: ${message}`);
    },
    firstFrame() {
      firstFrameAt = performance.now();
      performance.mark('vantorik-first-frame');
      $('loading').hidden = true;
      hideTitlePicture();
      // The title's pictures the first frame did not show are taken as they come into view;
      // what is left once the title is long over is let go (the game decodes it if asked).
      setTimeout(forgetDecoded, FORGET_DECODED_MS);
    },
    // The spinner over a button of the game that waits for files still arriving, or hidden.
    waitingAt(at) {
      const sign = $('waiting');
      if (!at) {
        sign.removeAttribute('style');
        sign.hidden = menuArrived;
        return;
      }
      const box = canvas.getBoundingClientRect();
      sign.style.left = `${box.left + at.x * box.width}px`;
      sign.style.top = `${box.top + (1 - at.y) * box.height}px`;
      sign.style.bottom = 'auto';
      sign.style.marginTop = '-22px';
      sign.hidden = false;
    },
    saveSettings: (text) => store.save(text),
    keepSettingsAside: (text) => store.write('settings.damaged', text),
    // Moving progress (the grown-ups' corner): the settings file's text as a download, and a
    // dialog of the page to pick one, whose click is the user's own (browsers open a file
    // picker only from one).
    downloadSettings(text) {
      const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      const link = document.createElement('a');
      link.href = url;
      link.download = 'vantorik-progress.txt';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    },
    chooseSettingsFile() {
      $('loader').hidden = false;
      $('loader-cancel').focus();
    },
    failed(why) {
      ended = true;
      canvas.style.display = 'none';
      fail(why);
    },
    stopped() {
      ended = true;
      canvas.style.display = 'none';
      const title = pack.files.get('MS_Title_1.png');
      if (title) $('ended-title').src = URL.createObjectURL(new Blob([title], { type: 'image/png' }));
      $('ended').hidden = false;
      $('again').focus();
    },
  };

  function fail(why) {
    console.error(`the game could not start: ${why}`);
    $('loading').hidden = true;
    hideTitlePicture();
    $('failed').hidden = false;
  }

  // A pack, tried again while it does not come.
  async function loadPackAgain(name) {
    for (let attempt = 0; ; ++attempt) {
      try {
        return await loadPack(name);
      } catch (error) {
        if (attempt === 0) console.warn(`${error.message || error}: trying again`);
        await new Promise((resolve) => setTimeout(resolve, Math.min(8000, 500 * 2 ** attempt)));
      }
    }
  }

  // Behind the title, in the order a child needs them: the menu's pictures, as soon as the
  // title's bytes are in (its pack and the module: on a slow line the menu's would hold the
  // first picture up), then each activity's pack in the menu's order, then the sounds, then
  // the worker that keeps everything offline.
  async function fetchBehind(title, moduleIn) {
    // The title would hand over to the menu after its four seconds: past those, a small
    // spinner says the menu is still coming.
    const waiting = setTimeout(() => { $('waiting').hidden = menuArrived; }, 4200);
    await moduleIn.catch(() => {});
    for (const name of [MENU_PACK, ...LATER_PACKS]) {
      const arrived = await loadPackAgain(name);
      for (const [file, bytes] of arrived.files) title.files.set(file, bytes);
      packsIn += 1;
      performance.mark(`vantorik-pack-${packsIn - 1}`);
      if (name === MENU_PACK) {
        menuArrived = true;
        clearTimeout(waiting);
        $('waiting').hidden = true;
      }
      if (module) module._vk_web_packs_arrived(packsIn);
    }
    restArrived = true;
    await started.catch(() => {});
    if (!module || ended) return;
    useGameFont();
    await page.audio.fetchAll(['tap button.mp3', 'tap button (20).mp3']);
    await keepForOffline();
    registerWorker();
  }

  // The first visit hands what it fetched to the worker's cache, taken from the browser's own
  // cache, so that nothing is downloaded twice: the worker's install then fetches only what
  // is not there yet (the icons, the music). What the browser did not keep is fetched again.
  async function keepForOffline() {
    if (!window.caches || !('serviceWorker' in navigator) || navigator.serviceWorker.controller) {
      return;
    }
    const sounds = [];
    for (const [name, bytes] of page.audio.bytes) {
      if (await bytes.then(() => true, () => false)) sounds.push(name);
    }
    const files = [['./', location.href], ['icons/icon-32.png', 'icons/icon-32.png'],
                   ...['vantorik-audio.js', 'vantorik.js', 'vantorik.wasm'].map(codeFile)
                     .concat([TITLE_PACK, MENU_PACK, ...LATER_PACKS])
                     .map((name) => [name, build(name)]),
                   ...sounds.map((name) => [soundUrl(name), soundUrl(name)])];
    try {
      const cache = await caches.open(CACHE);
      await Promise.all(files.map(async ([key, url]) => {
        // Whatever the browser kept, fresh or not: these are the very files of this visit.
        const response = await fetch(url, { cache: 'force-cache' }).catch(() => null);
        if (!response || response.status !== 200) return;
        if (key !== './') return cache.put(key, response);
        // The page kept must be this build's, as the one that runs; the worker knows it by
        // its name as well.
        if (!(await response.clone().text()).includes(CACHE)) return;
        return Promise.all([cache.put('index.html', response.clone()), cache.put(key, response)]);
      }));
    } catch (error) {
      console.warn(`the worker fetches the game again: ${error}`);
    }
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn(`no offline play: ${error}`);
    });
  }

  // The dialog speaks in the game's letters.
  function useGameFont() {
    const bytes = pack.files.get('Font.ttf');
    if (!bytes || typeof FontFace !== 'function') return;
    const face = new FontFace('Vantorik', bytes);
    face.load().then(() => document.fonts.add(face), () => {});
  }

  // --- the user's own gestures -----------------------------------------------------------

  // Sound may start only in answer to the user; the back gesture needs an entry of ours,
  // made in answer to the user so that the browser does not skip over it. Only events the
  // browser counts as the user's answer do either (not a finger's first touch, not Escape).
  function onGesture() {
    if (ended || !page.audio) return;
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    page.audio.unlock();
    if (!backEntry && module) {
      backEntry = true;
      history.pushState({ vantorik: true }, '');
    }
  }
  for (const type of ['pointerdown', 'pointerup', 'mousedown', 'touchend', 'keydown', 'click']) {
    window.addEventListener(type, onGesture, true);
  }
  window.addEventListener('popstate', () => {
    if (ended || !module || !backEntry) return;
    module._vk_web_back();
    history.pushState({ vantorik: true }, '');
  });
  document.addEventListener('visibilitychange', () => {
    if (page.audio) page.audio.setHidden(document.hidden);
    if (document.hidden && store.unsaved) store.write('settings', store.latest);
  });
  window.addEventListener('pagehide', () => {
    if (store.unsaved) store.write('settings', store.latest);
  });
  $('again').addEventListener('click', () => location.reload());
  const closeLoader = () => {
    $('loader').hidden = true;
    canvas.focus();
  };
  $('loader-cancel').addEventListener('click', closeLoader);
  $('loader-choose').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === ' ') $('loader-file').click();
  });
  $('loader-file').addEventListener('change', async () => {
    const input = $('loader-file');
    const file = input.files && input.files[0];
    closeLoader();
    if (!file || !module) return;
    // The game refuses anything that is not a whole settings file; a huge one is not read.
    const text = file.size > 1048576 ? '' : await file.text();
    input.value = '';
    // Through the heap, as the stored settings at the start.
    const size = module.lengthBytesUTF8(text);
    const bytes = module._malloc(size + 1);
    try {
      module.stringToUTF8(text, bytes, size + 1);
      module._vk_web_import_settings(bytes, size);
    } finally {
      module._free(bytes);
    }
  });

  // --- start -----------------------------------------------------------------------------

  layout();
  window.addEventListener('resize', layout);

  const seed = params.has('seed') ? Number(params.get('seed')) >>> 0
                                  : (Math.random() * 4294967296) >>> 0;
  const packed = loadPack(TITLE_PACK);
  // A first visit has no settings yet: the game starts without waiting for the database to
  // be made (asked before opening it, which makes it).
  const firstVisit = window.indexedDB && indexedDB.databases
    ? indexedDB.databases().then((list) => !list.some((d) => d.name === 'vantorik'), () => false)
    : Promise.resolve(false);
  const opening = store.open();
  opening.catch((error) => console.warn(`settings kept in memory only: ${error}`));
  const settings = firstVisit.then((fresh) => (fresh
    ? { text: '', keep: true }
    : opening.then(() => store.readSettings())
      .then((text) => ({ text, keep: true }), () => ({ text: '', keep: false }))));
  // The module compiles while its bytes arrive, before the game's script has run; where
  // streaming fails it is compiled once it is in.
  const wasm = fetchCode('vantorik.wasm', 'application/wasm').then((response) => {
    const whole = response.clone();
    return WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(response)
        .catch(() => whole.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)))
      : whole.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  });
  wasm.catch(() => {}); // told by instantiateWasm below, or by the script that did not load
  wasm.then(askProgram, () => {});
  const scripts = Promise.all([runScript('vantorik-audio.js'), runScript('vantorik.js')]);
  const compiled = scripts.then(() => (typeof createVantorik === 'function'
    ? createVantorik({
      page,
      locateFile: build,
      onAbort: (what) => fail(`the game stopped: ${what}`),
      instantiateWasm(imports, receive) {
        wasm.then((compiledModule) => WebAssembly.instantiate(compiledModule, imports)
          .then((instance) => receive(instance, compiledModule)))
          .catch((error) => fail(error && error.message ? error.message : error));
        return {};
      },
    })
    : Promise.reject(new Error('vantorik.js did not load'))));

  makeContext();

  // Marks for the benchmark: when each of the three was in.
  const marked = (promise, name) => promise.then((value) => {
    performance.mark(name);
    return value;
  });
  // The title's pictures, decoded while the module comes: the game starts meanwhile, and draws
  // its first picture once they are in rather than decode them again.
  const titleDecoded = marked(packed.then((title) => decodeTitle(title.files)), 'vantorik-decoded');
  const started = Promise.all([marked(packed, 'vantorik-pack'), marked(settings, 'vantorik-settings'),
                               marked(compiled, 'vantorik-compiled')]).then(([files, stored, game]) => {
    pack = files;
    module = game;
    page.audio = new VantorikAudio(pack.sounds, soundUrl);
    performance.mark('vantorik-start');
    // The text crosses on the module's heap: as a string argument it would be copied onto the
    // module's small stack, which a large one overflows. The game knows the rest of its files
    // are still to come.
    const size = module.lengthBytesUTF8(stored.text);
    const text = module._malloc(size + 1);
    module.stringToUTF8(stored.text, text, size + 1);
    let ok = 0;
    try {
      // One object for the game: the page's own facts, its seed, and the address's launch
      // options (?scan=SECONDS, ?switches=2 and the rest), which the game reads itself.
      // packs: how many there are, in: how many are in, waits: the last each screen needs.
      const options = new URLSearchParams(params);
      options.set('seed', String(seed));
      options.set('keep', stored.keep ? '1' : '0');
      options.set('packs', String(2 + LATER_PACKS.length));
      options.set('in', String(packsIn));
      options.set('waits', SCREEN_PACKS);
      ok = module.ccall('vk_web_start', 'number', ['number', 'number', 'string'],
                        [text, size, options.toString()]);
    } finally {
      module._free(text);
    }
    if (!ok) throw new Error('no WebGL');
  });
  started.catch((error) => fail(error && error.message ? error.message : error));
  // A decoder that never answers holds the title up for a second at most: the game decodes
  // what has not come.
  const DECODING_MS = 1000;
  started.then(() => Promise.race([titleDecoded,
                                   new Promise((resolve) => setTimeout(resolve, DECODING_MS))]))
    .then(() => {
      if (!ended) module._vk_web_first_picture();
    }, () => {});
  packed.then((title) => {
    setTimeout(() => showTitlePicture(title.files), FAST_LINE_MS);
    fetchBehind(title, wasm);
  }, () => {});

  // For the page's tests and the benchmark.
  window.vantorik = {
    started,
    state: () => (module ? JSON.parse(module.UTF8ToString(module._vk_web_state())) : {}),
    audio: () => page.audio,
    settingsWrites: () => store.writes,
    settingsUnsaved: () => store.unsaved,
    firstFrameAt: () => firstFrameAt,
    filesArrived: () => restArrived,
    menuArrived: () => menuArrived,
    packsIn: () => packsIn,
    packs: () => [TITLE_PACK, MENU_PACK, ...LATER_PACKS],
    ended: () => ended,
  };
})();
