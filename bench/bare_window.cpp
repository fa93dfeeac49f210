// The yardstick for the desktop player: the least an SDL2 program does to show one picture
// with OpenGL ES 2. It opens a window the way the player does (a device frame scaled to fit
// the screen), decodes one PNG with stb_image, draws it stretched over the window and says
// "first frame" on stderr once that frame is on screen, then waits for events until it is
// closed; with --redraw it draws the whole picture again every 1/60 s instead (what a player
// costs that redraws its whole window for every frame of an animation). With --shot it instead
// draws the picture into an offscreen target of the frame size, reads it back and writes it as a
// PNG, as the player's script mode does for a shot.
//
//   bare_window PICTURE.png [--frame WxH] [--redraw]
//   bare_window PICTURE.png --frame WxH --shot OUT.png
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The quad's corners run from 0 to 1 and are widened to clip space, -1 to 1. The v coordinate is
// turned over because stb_image hands out the top row first, which GL takes as v = 0. Corner (0,
// 1) lands at clip (-1, 1), the top left, and samples (0, 0), the first pixel decoded.
const char* kVertex = R"(
attribute vec2 a_position;
varying vec2 v_uv;
void main() {
    gl_Position = vec4(a_position * 2.0 - 1.0, 0.0, 1.0);
    v_uv = vec2(a_position.x, 1.0 - a_position.y);
}
)";
const char* kFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv);
}
)";

GLuint shader(GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// Prints SDL's own error text, so it suits failed SDL calls only, and returns the exit code for
// main to pass on.
int fail(const char* what) {
    std::fprintf(stderr, "bare_window: %s: %s\n", what, SDL_GetError());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_window PICTURE.png [--frame WxH] [--shot OUT.png]\n");
        return 2;
    }
    const char* picture = argv[1];
    int frameW = 1080, frameH = 2340;
    const char* shot = nullptr;
    bool redraw = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--redraw") == 0) {
            redraw = true;
        } else if (i + 1 < argc && std::strcmp(argv[i], "--frame") == 0) {
            std::sscanf(argv[++i], "%dx%d", &frameW, &frameH);
        } else if (i + 1 < argc && std::strcmp(argv[i], "--shot") == 0) {
            shot = argv[++i];
        }
    }
    if (shot && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("video");

    int winW = frameW, winH = frameH;
    SDL_Rect usable{0, 0, 0, 0};
    if (!shot && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double s = std::min({1.0, usable.w * 0.92 / frameW, usable.h * 0.92 / frameH});
        winW = std::max(1, int(std::floor(frameW * s)));
        winH = std::max(1, int(std::floor(frameH * s)));
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= shot ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          shot ? 64 : winW, shot ? 64 : winH, flags);
    if (!window) return fail("window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return fail("GL ES 2 context");
    SDL_GL_SetSwapInterval(shot ? 0 : 1);

    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(picture, &w, &h, &n, 4);
    if (!pixels) {
        std::fprintf(stderr, "bare_window: cannot read %s\n", picture);
        return 1;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);

    const GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER, kFragment));
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    glUseProgram(program);
    const GLfloat quad[] = {0, 0, 1, 0, 0, 1, 1, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    auto draw = [&](int width, int height) {
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    };

    if (shot) {
        GLuint target = 0, fbo = 0;
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frameW, frameH, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        glBindTexture(GL_TEXTURE_2D, texture);
        draw(frameW, frameH);
        std::vector<unsigned char> rgba(std::size_t(frameW) * std::size_t(frameH) * 4);
        glReadPixels(0, 0, frameW, frameH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        stbi_flip_vertically_on_write(1);
        const bool ok = stbi_write_png(shot, frameW, frameH, 4, rgba.data(), frameW * 4) != 0;
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return ok ? 0 : 1;
    }

    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    draw(dw, dh);
    SDL_GL_SwapWindow(window);
    std::fprintf(stderr, "first frame\n");
    SDL_Event e;
    bool closed = false;
    for (Uint64 next = SDL_GetTicks64(); redraw && !closed;) {
        while (SDL_PollEvent(&e))
            closed = closed || e.type == SDL_QUIT;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        draw(dw, dh);
        SDL_GL_SwapWindow(window);
        next += 1000 / 60;
        const Uint64 now = SDL_GetTicks64();
        if (next > now)
            SDL_Delay(Uint32(next - now));
        else
            next = now;
    }
    while (!redraw && SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            draw(dw, dh);
            SDL_GL_SwapWindow(window);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
