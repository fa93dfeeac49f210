#pragma once

#include "engine/render/gl/GlApi.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

// A framebuffer with a colour texture of its own, kept from frame to frame: what a program that
// draws stages without a window (the pixel tests, the screens' benchmark) binds and draws into,
// the renderer drawing into whatever framebuffer is bound. Needs a current GL ES 2 context for
// its whole life; made unbound.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height) : m_width(width), m_height(height) {
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~OffscreenTarget() {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteTextures(1, &m_texture);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Every draw from now on goes here, until another framebuffer is bound.
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Its pixels as GL reads them: RGBA, rows from the bottom. Leaves no framebuffer bound.
    std::vector<std::uint8_t> read() const {
        std::vector<std::uint8_t> px(std::size_t(m_width) * std::size_t(m_height) * 4);
        bind();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return px;
    }

private:
    GLuint m_framebuffer = 0, m_texture = 0;
    int m_width, m_height;
};

} // namespace vk
