#pragma once

// The one place the renderer takes OpenGL ES 2 from. Mesa (libgles-dev), the Android NDK and
// Emscripten (which maps it onto WebGL 1) all ship the Khronos header at this path; a build
// whose GL needs something else first (a loader, another path) branches here, on
// __EMSCRIPTEN__ or __ANDROID__, and nowhere else.
#include <GLES2/gl2.h>
