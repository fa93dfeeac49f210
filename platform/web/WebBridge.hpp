#pragma once

// What the page offers the game: the functions of library_vantorik.js (linked in with
// --js-library). Each hands over to the page's own objects (vantorik-page.js,
// vantorik-audio.js); strings are UTF-8 and only borrowed for the call.

#include <cstdint>

extern "C" {
// Packaged files (pictures, fonts, particle files) the page fetched before the start.
int vk_web_asset_size(const char* name); // -1: not packaged
void vk_web_asset_copy(const char* name, std::uint8_t* out);

// The canvas's bounding rectangle in CSS pixels: left, top, width, height.
void vk_web_canvas_box(double* out);
void vk_web_log(int level, const char* tag, const char* message);
void vk_web_first_frame();
void vk_web_settings_write(const char* text);
void vk_web_settings_keep_aside(const char* text);
// Moving progress: the settings file's text offered as a download, and the page's own dialog
// that lets the user pick a file (its text comes back through vk_web_import_settings).
void vk_web_settings_download(const char* text);
void vk_web_settings_choose();
void vk_web_stopped();
// The page's spinner turns over the canvas at (x, y), shares of its width and height from the
// bottom-left, while `shown`; hidden otherwise.
void vk_web_waiting(double x, double y, int shown);
// The shader program the page built on the canvas's context while the module was on its way,
// if it was built from these sources: its GL names (program, vertex and fragment shader) in
// `out`, the renderer's from then on. 0 when the page has none for them (asked once).
int vk_web_started_program(const char* vertexSource, const char* fragmentSource, unsigned* out);
// A picture the page had the browser decode (the title's, while the module was on its way),
// uploaded now into a new texture, bound, as GlRenderer::ReadyPicture describes: 1, its GL
// name, width and height in `out`. 2: one of them that the browser could not decode. 0: none
// of them (each is taken once; those not taken are let go a while after the first frame).
int vk_web_ready_picture(const char* name, int* out);
// 1 while the page holds such a picture (decoded or still decoding), without taking it.
int vk_web_has_picture(const char* name);
// The game could not go on (its shaders did not build): the page says so.
void vk_web_failed(const char* why);

// Web Audio. Ids are the page's; 0 when the effect is not packaged.
int vk_web_music_play(const char* file, int loop); // 0: not packaged
void vk_web_music_pause();
void vk_web_music_resume();
void vk_web_music_volume(double volume);
unsigned vk_web_effect_play(const char* file, int loop, double pitch, double pan, double gain);
void vk_web_effects_volume(double volume);
void vk_web_effects_pause();
void vk_web_effects_resume();
void vk_web_effects_stop();
void vk_web_audio_close();
}
