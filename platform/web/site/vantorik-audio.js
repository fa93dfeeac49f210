'use strict';

// The game's sound in the page, on Web Audio. The C++ side (WebAudio.cpp) calls it through
// library_vantorik.js.
//
// - Effects: their files are fetched behind the title (fetchAll), each decoded once by the
//   browser when first played, then played from the decoded buffer under the effects gain.
//   Pausing all remembers where each one was and starts it from there on resuming.
// - Music: one file streamed by a media element (never decoded whole), looping, through a
//   gain of its own.
// - Browsers let sound start only in answer to the user: the context is made at the first
//   tap (unlock, called by the page for every tap and key). Until then the music's wishes
//   are only remembered, and effects asked for in the last moment wait; both start at that
//   tap. A hidden page suspends the context.
//
// `probe` records what was asked, for the page's tests: every effect with the volume it was
// played at, and what the music was told.
class VantorikAudio {
  constructor(sounds, urlOf) {
    this.sounds = new Set(sounds);
    this.urlOf = urlOf;
    this.context = null;
    this.effectsBus = null;
    this.musicGain = null;
    this.unlocked = false;
    this.hidden = false;
    this.closed = false;
    this.bytes = new Map(); // name: Promise of its file's bytes
    this.buffers = new Map(); // name: Promise of its decoded buffer
    this.warned = new Set();
    this.effectsVolume = 1;
    this.effectsPaused = false;
    this.effects = new Map(); // id: one effect started and not yet over
    this.waiting = []; // effects asked for before the first tap
    this.nextId = 1;
    this.music = { file: null, loop: true, volume: 1, paused: false, element: null, source: null };
    this.probe = { effects: [], music: [], unlockedAt: null, decoded: 0 };
  }

  // As the desktop's (MixerAudio::kMaxEffectBytes): the game's effects are 20 KB at most.
  static get effectBytes() {
    return 2 * 1024 * 1024;
  }

  static get waitMs() {
    return 1000; // an effect that could not start within this long is dropped
  }

  // --- the first tap ---------------------------------------------------------------------

  unlock() {
    if (this.closed) return;
    if (!this.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.effectsBus = this.context.createGain();
      this.effectsBus.gain.value = this.effectsVolume;
      this.effectsBus.connect(this.context.destination);
      this.musicGain = this.context.createGain();
      this.musicGain.gain.value = this.music.volume;
      this.musicGain.connect(this.context.destination);
      if (this.music.element) this.connectMusic();
    }
    if (this.context.state !== 'running' && !this.hidden) this.context.resume().catch(() => {});
    if (!this.unlocked) {
      this.unlocked = true;
      this.probe.unlockedAt = performance.now();
      const waiting = this.waiting;
      this.waiting = [];
      for (const effect of waiting) this.start(effect);
    }
    this.playMusicIfWanted();
  }

  setHidden(hidden) {
    this.hidden = hidden;
    if (!this.context || this.closed) return;
    if (hidden) this.context.suspend().catch(() => {});
    else if (this.unlocked) this.context.resume().catch(() => {});
  }

  close() {
    this.closed = true;
    this.stopEffects();
    if (this.music.element) this.music.element.pause();
    if (this.context) this.context.close().catch(() => {});
  }

  // --- files -----------------------------------------------------------------------------

  // An effect is decoded whole, so a file over effectBytes is refused: by its length before
  // its body is read where the server gives one, else once read.
  fetchBytes(name) {
    if (!this.bytes.has(name)) {
      const tooLarge = (size) => new Error(`too large for an effect (${size} bytes)`);
      this.bytes.set(name, fetch(this.urlOf(name)).then(async (response) => {
        if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
        const length = Number(response.headers.get('content-length'));
        if (length > VantorikAudio.effectBytes) {
          if (response.body) response.body.cancel().catch(() => {});
          throw tooLarge(length);
        }
        const bytes = await response.arrayBuffer();
        if (bytes.byteLength > VantorikAudio.effectBytes) throw tooLarge(bytes.byteLength);
        return bytes;
      }));
    }
    return this.bytes.get(name);
  }

  // Fetches every effect's file, a few at a time, the ones asked for first ahead.
  fetchAll(first = []) {
    const queue = [...new Set([...first, ...this.sounds])].filter((n) => n !== this.music.file);
    const next = () => {
      if (this.closed || queue.length === 0) return Promise.resolve();
      return this.fetchBytes(queue.shift()).catch(() => {}).then(next);
    };
    return Promise.all([next(), next(), next(), next()]);
  }

  decoded(name) {
    if (!this.buffers.has(name)) {
      const buffer = this.fetchBytes(name)
        .then((bytes) => new Promise((resolve, reject) => {
          // The callback form: older Safari has no promise from decodeAudioData.
          this.context.decodeAudioData(bytes, resolve, reject);
        }))
        .then((decoded) => {
          this.probe.decoded += 1;
          return decoded;
        });
      buffer.catch((error) => this.warnOnce(name, `sound ${name} does not play: ${error}`));
      this.buffers.set(name, buffer);
    }
    return this.buffers.get(name);
  }

  warnOnce(name, message) {
    if (this.warned.has(name)) return;
    this.warned.add(name);
    console.warn(message);
  }

  // --- effects ---------------------------------------------------------------------------

  playEffect(name, loop, pitch, pan, gain) {
    if (this.closed || !this.sounds.has(name)) return 0;
    const effect = { id: this.nextId++, name, loop, pitch: pitch > 0 ? pitch : 1, pan, gain,
                     askedAt: performance.now(), buffer: null, source: null, offset: 0,
                     startedAt: 0 };
    this.probe.effects.push({ file: name, volume: this.effectsVolume * gain, loop,
                              unlocked: this.unlocked, at: effect.askedAt });
    if (this.unlocked) {
      this.start(effect);
    } else {
      const now = performance.now();
      this.waiting = this.waiting.filter((e) => now - e.askedAt < VantorikAudio.waitMs);
      this.waiting.push(effect);
    }
    return effect.id;
  }

  start(effect) {
    if (!this.context) return;
    this.effects.set(effect.id, effect);
    this.decoded(effect.name).then((buffer) => {
      if (this.effects.get(effect.id) !== effect || this.closed) return;
      if (performance.now() - effect.askedAt > VantorikAudio.waitMs) {
        this.effects.delete(effect.id);
        return;
      }
      effect.buffer = buffer;
      if (!this.effectsPaused) this.startSource(effect);
    }, () => this.effects.delete(effect.id));
  }

  startSource(effect) {
    const context = this.context;
    const source = context.createBufferSource();
    source.buffer = effect.buffer;
    source.loop = effect.loop;
    source.playbackRate.value = effect.pitch;
    const gain = context.createGain();
    gain.gain.value = effect.gain;
    source.connect(gain);
    let last = gain;
    if (effect.pan !== 0 && context.createStereoPanner) {
      const panner = context.createStereoPanner();
      panner.pan.value = effect.pan;
      gain.connect(panner);
      last = panner;
    }
    last.connect(this.effectsBus);
    source.onended = () => {
      if (effect.source === source) this.effects.delete(effect.id);
    };
    const duration = effect.buffer.duration;
    source.start(0, duration > 0 ? effect.offset % duration : 0);
    effect.source = source;
    effect.startedAt = context.currentTime - effect.offset / effect.pitch;
  }

  setEffectsVolume(volume) {
    this.effectsVolume = volume;
    if (this.effectsBus) this.effectsBus.gain.value = volume;
  }

  pauseEffects() {
    this.effectsPaused = true;
    for (const effect of this.effects.values()) {
      if (!effect.source) continue;
      const source = effect.source;
      effect.source = null;
      effect.offset = (this.context.currentTime - effect.startedAt) * effect.pitch;
      source.stop();
    }
  }

  resumeEffects() {
    this.effectsPaused = false;
    for (const effect of [...this.effects.values()]) {
      if (effect.source || !effect.buffer) continue;
      if (!effect.loop && effect.offset >= effect.buffer.duration) this.effects.delete(effect.id);
      else this.startSource(effect);
    }
  }

  stopEffects() {
    for (const effect of this.effects.values()) {
      const source = effect.source;
      effect.source = null;
      if (source) source.stop();
    }
    this.effects.clear();
    this.waiting = [];
  }

  // --- music -----------------------------------------------------------------------------

  playMusic(name, loop) {
    if (this.closed || !this.sounds.has(name)) return false;
    const music = this.music;
    if (music.file !== name || !music.element) {
      if (music.element) {
        music.element.pause();
        if (music.source) music.source.disconnect();
      }
      const element = new Audio();
      // Nothing comes down before the first tap plays it: the other files come first, and
      // the worker fetches the file whole for offline play.
      element.preload = 'none';
      element.src = this.urlOf(name);
      music.element = element;
      music.source = null;
      music.file = name;
      if (this.context) this.connectMusic();
    } else {
      music.element.currentTime = 0;
    }
    music.loop = loop;
    music.element.loop = loop;
    music.paused = false;
    this.note('play', { file: name, loop });
    this.playMusicIfWanted();
    return true;
  }

  connectMusic() {
    const music = this.music;
    if (music.source || !this.context.createMediaElementSource) return;
    music.source = this.context.createMediaElementSource(music.element);
    music.source.connect(this.musicGain);
  }

  playMusicIfWanted() {
    const music = this.music;
    if (!this.unlocked || this.closed || !music.element || music.paused) return;
    if (!music.element.paused) return;
    const playing = music.element.play();
    // Refused (no tap yet on this browser's terms): the next tap asks again.
    if (playing) playing.catch(() => {});
  }

  pauseMusic() {
    if (!this.music.file) return;
    this.music.paused = true;
    this.note('pause');
    if (this.music.element) this.music.element.pause();
  }

  resumeMusic() {
    if (!this.music.file) return;
    this.music.paused = false;
    this.note('resume');
    this.playMusicIfWanted();
  }

  setMusicVolume(volume) {
    this.music.volume = volume;
    this.note('volume', { volume });
    if (this.musicGain) this.musicGain.gain.value = volume;
  }

  note(what, details = {}) {
    this.probe.music.push({ what, at: performance.now(), ...details });
  }

  // What the music is doing, for the page's tests.
  musicState() {
    const { file, loop, volume, paused, element } = this.music;
    return {
      file, loop, volume, paused,
      playing: !!element && !element.paused,
      position: element ? element.currentTime : 0,
      contextState: this.context ? this.context.state : 'none',
      gain: this.musicGain ? this.musicGain.gain.value : null,
    };
  }
}
