#pragma once

#include <array>

namespace vk {

// The renderer's one shader program, in GLSL ES 1.00. The web page builds the same program
// while the module is still on its way (platform/web/stage.py writes these sources and the
// attribute names into it from this file), and the renderer takes it over when its sources
// are these.

// Positions arrive in canvas points; a_scale maps them onto clip space. It is an attribute
// without an array (one value for every vertex) rather than a uniform, and the sampler keeps
// its default unit 0: drawing needs no uniform location, so no question to the GPU waits for
// the shaders to be built.
inline constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute vec2 a_scale;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * a_scale - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// Texture coordinates need more than mediump on 2048-pixel pages.
inline constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// The vertex shader's attributes, each bound to its place in this list before the link.
inline constexpr std::array<const char*, 4> kShaderAttributes = {"a_position", "a_uv", "a_color",
                                                                 "a_scale"};

} // namespace vk
