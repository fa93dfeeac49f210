// The functions the C++ side of the web player calls (platform/web/WebBridge.hpp). Each one
// hands over to the page's objects, which vantorik-page.js puts on the module as `page`
// before the game starts.
mergeInto(LibraryManager.library, {
  vk_web_asset_size: function (name) {
    var bytes = Module['page'].asset(UTF8ToString(name));
    return bytes ? bytes.length : -1;
  },
  vk_web_asset_copy: function (name, out) {
    HEAPU8.set(Module['page'].asset(UTF8ToString(name)), out);
  },
  vk_web_canvas_box: function (out) {
    var r = Module['page'].canvas.getBoundingClientRect();
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
  },
  vk_web_log: function (level, tag, message) {
    Module['page'].log(level, UTF8ToString(tag), UTF8ToString(message));
  },
  vk_web_first_frame: function () {
    Module['page'].firstFrame();
  },
  vk_web_settings_write: function (text) {
    Module['page'].saveSettings(UTF8ToString(text));
  },
  vk_web_settings_keep_aside: function (text) {
    Module['page'].keepSettingsAside(UTF8ToString(text));
  },
  vk_web_settings_download: function (text) {
    Module['page'].downloadSettings(UTF8ToString(text));
  },
  vk_web_settings_choose: function () {
    Module['page'].chooseSettingsFile();
  },
  vk_web_stopped: function () {
    Module['page'].stopped();
  },
  vk_web_waiting: function (x, y, shown) {
    Module['page'].waitingAt(shown ? { x: x, y: y } : null);
  },
  // The page's program goes into emscripten's tables of GL names, as glCreateProgram and
  // glLinkProgram would have put it there.
  vk_web_started_program__deps: ['$GL'],
  vk_web_started_program: function (vertexSource, fragmentSource, out) {
    var made = Module['page'].takeShaders();
    if (!made || made.sources[0] !== UTF8ToString(vertexSource)
        || made.sources[1] !== UTF8ToString(fragmentSource)) return 0;
    var program = made.program;
    var id = GL.getNewId(GL.programs);
    program.name = id;
    program.maxUniformLength = program.maxAttributeLength = program.maxUniformBlockNameLength = 0;
    program.uniformIdCounter = 1;
    program.uniformLocsById = 0;
    program.uniformSizeAndIdsByName = {};
    GL.programs[id] = program;
    HEAPU32[out >> 2] = id;
    for (var i = 0; i < 2; ++i) {
      var shader = GL.getNewId(GL.shaders);
      GL.shaders[shader] = made.shaders[i];
      HEAPU32[(out >> 2) + 1 + i] = shader;
    }
    return 1;
  },
  // The texture goes into emscripten's table of GL names as glGenTextures would put it there.
  vk_web_ready_picture__deps: ['$GL'],
  vk_web_ready_picture: function (name, out) {
    var picture = Module['page'].takePicture(UTF8ToString(name));
    if (!picture) return picture === null ? 2 : 0;
    var texture = GLctx.createTexture();
    if (!texture) return 0;
    var id = GL.getNewId(GL.textures);
    texture.name = id;
    GL.textures[id] = texture;
    GLctx.bindTexture(0x0DE1 /* TEXTURE_2D */, texture);
    GLctx.texParameteri(0x0DE1, 0x2801 /* MIN_FILTER */, 0x2601 /* LINEAR */);
    GLctx.texParameteri(0x0DE1, 0x2800 /* MAG_FILTER */, 0x2601);
    GLctx.texParameteri(0x0DE1, 0x2802 /* WRAP_S */, 0x812F /* CLAMP_TO_EDGE */);
    GLctx.texParameteri(0x0DE1, 0x2803 /* WRAP_T */, 0x812F);
    // An ImageBitmap goes up as it was decoded: the unpack flags do not apply to it.
    GLctx.texImage2D(0x0DE1, 0, 0x1908 /* RGBA */, 0x1908, 0x1401 /* UNSIGNED_BYTE */, picture);
    HEAP32[out >> 2] = id;
    HEAP32[(out >> 2) + 1] = picture.width;
    HEAP32[(out >> 2) + 2] = picture.height;
    picture.close();
    return 1;
  },
  vk_web_has_picture: function (name) {
    return Module['page'].hasPicture(UTF8ToString(name)) ? 1 : 0;
  },
  vk_web_failed: function (why) {
    Module['page'].failed(UTF8ToString(why));
  },

  vk_web_music_play: function (file, loop) {
    return Module['page'].audio.playMusic(UTF8ToString(file), !!loop) ? 1 : 0;
  },
  vk_web_music_pause: function () {
    Module['page'].audio.pauseMusic();
  },
  vk_web_music_resume: function () {
    Module['page'].audio.resumeMusic();
  },
  vk_web_music_volume: function (volume) {
    Module['page'].audio.setMusicVolume(volume);
  },
  vk_web_effect_play: function (file, loop, pitch, pan, gain) {
    return Module['page'].audio.playEffect(UTF8ToString(file), !!loop, pitch, pan, gain) >>> 0;
  },
  vk_web_effects_volume: function (volume) {
    Module['page'].audio.setEffectsVolume(volume);
  },
  vk_web_effects_pause: function () {
    Module['page'].audio.pauseEffects();
  },
  vk_web_effects_resume: function () {
    Module['page'].audio.resumeEffects();
  },
  vk_web_effects_stop: function () {
    Module['page'].audio.stopEffects();
  },
  vk_web_audio_close: function () {
    Module['page'].audio.close();
  },
});
