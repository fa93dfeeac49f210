/*
 * Draws the stage into the window's centre box through the GL renderer and swaps it onto the
 * screen. The box is worked out anew from the drawable size in both prepare() and present(), so a
 * resize needs no extra step. A non-empty m_firstPicture doubles as the mark that nothing has been
 * shown yet, which also turns on the start-up log lines.
 */
#include "platform/desktop/WindowPresenter.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "platform/desktop/FrameBox.hpp"
#include "platform/desktop/GlSurface.hpp"

#include <SDL.h>

namespace vk {

WindowPresenter::WindowPresenter(GlSurface& surface, GlRenderer& renderer, Size frame,
                                 std::function<void()> firstPicture)
    : m_surface(surface), m_renderer(renderer), m_frame(frame),
      m_firstPicture(std::move(firstPicture)) {}

bool WindowPresenter::visible() const {
    const Uint32 flags = SDL_GetWindowFlags(m_surface.window());
    return (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

bool WindowPresenter::prepare(const Stage& stage) {
    const Rect box = frameBox(m_frame, m_surface.drawableSize());
    const bool ready = m_renderer.prepareStage(stage, int(box.w), int(box.h));
    if (m_firstPicture)
        Log::debug("desktop", ready ? "start: pictures ready" : "start: pictures wait");
    return ready;
}

void WindowPresenter::present(const Stage& stage) {
    const Size drawable = m_surface.drawableSize();
    const int dw = int(drawable.width), dh = int(drawable.height);
    const Rect box = frameBox(m_frame, drawable);
    // GL counts rows from the bottom.
    m_renderer.drawStage(stage, int(box.x), dh - int(box.y) - int(box.h), int(box.w), int(box.h),
                         dw, dh, kSurroundColor);
    if (m_firstPicture) Log::debug("desktop", "start: drawn");
    m_surface.swap();
    if (m_firstPicture) {
        // Cleared before the call, so a present() made from inside the callback cannot run it
        // twice.
        auto first = std::move(m_firstPicture);
        m_firstPicture = nullptr;
        first();
    }
}

} // namespace vk
