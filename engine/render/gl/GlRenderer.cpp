#include "engine/render/gl/GlRenderer.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FontFace.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/gl/GlApi.hpp"
#include "engine/render/gl/ImageData.hpp"
#include "engine/render/gl/TextRaster.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Stage.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace vk {
namespace {
constexpr const char* kTag = "render";

// Positions arrive in canvas points; u_scale maps them onto clip space.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// Texture coordinates need more than mediump on 2048-pixel pages.
const char* kFragmentShader = R"(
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

enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

GLuint compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint newTexture(int width, int height, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return t;
}

int groupIndex(AtlasGroup g) {
    return g == AtlasGroup::Pictures ? 0 : 1;
}
} // namespace

GlRenderer::GlRenderer(AtlasBook::Config atlas)
    : m_book([&] {
          GLint max = 0;
          glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
          if (max > 0) atlas.pageSize = std::min(atlas.pageSize, int(max));
          return atlas;
      }()) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTexture);
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, m_error);
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, m_error) : 0;
    if (vs && fs) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, kPosition, "a_position");
        glBindAttribLocation(program, kUv, "a_uv");
        glBindAttribLocation(program, kColor, "a_color");
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) {
            m_program = program;
        } else {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            m_error = std::string("shader program: ") + log;
            glDeleteProgram(program);
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!m_program) {
        Log::error(kTag, m_error);
        return;
    }
    m_scaleUniform = glGetUniformLocation(m_program, "u_scale");
    m_samplerUniform = glGetUniformLocation(m_program, "u_texture");

    // Two triangles per quad, the same pattern for every batch.
    std::vector<GLushort> indices(std::size_t(kMaxQuadsPerBatch) * 6);
    for (int q = 0; q < kMaxQuadsPerBatch; ++q) {
        const GLushort b = GLushort(q * 4);
        const GLushort pattern[6] = {b, GLushort(b + 1), GLushort(b + 2),
                                     b, GLushort(b + 2), GLushort(b + 3)};
        std::copy(pattern, pattern + 6, indices.begin() + q * 6);
    }
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m_vertexBuffer);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    m_white = newTexture(1, 1, white);
}

GlRenderer::~GlRenderer() {
    for (auto& [page, texture] : m_pageTextures)
        glDeleteTextures(1, &texture);
    if (m_white) glDeleteTextures(1, &m_white);
    releaseTarget(m_outgoing);
    releaseTarget(m_capture);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    if (m_program) glDeleteProgram(m_program);
}

void GlRenderer::abandonContext() {
    m_pageTextures.clear();
    m_white = 0;
    m_outgoing = {};
    m_capture = {};
    m_vertexBuffer = m_indexBuffer = 0;
    m_program = 0;
    m_boundTexture = 0;
}

std::string GlRenderer::describeContext() {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " | " + text(GL_RENDERER) + " | " + text(GL_SHADING_LANGUAGE_VERSION);
}

// --- frame --------------------------------------------------------------------------------

void GlRenderer::beginFrame(int width, int height) {
    m_stats = {};
    m_labelScale = labelPixelScale(float(width), float(height));
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::drawTree(const Node& root, Size canvas, int width, int height) {
    if (!valid() || width <= 0 || height <= 0) return;
    beginFrame(width, height);
    drawScene(root, canvas, width, height);
}

void GlRenderer::drawStage(const Stage& stage, int width, int height) {
    if (!valid() || width <= 0 || height <= 0) return;
    beginFrame(width, height);
    const Size canvas = stage.winSize();
    const auto t = stage.transition();
    if (!t) {
        if (const Scene* scene = stage.runningScene()) drawScene(*scene, canvas, width, height);
        return;
    }
    const float p = std::clamp(t->progress, 0.0f, 1.0f);
    if (t->kind == TransitionKind::Fade || t->kind == TransitionKind::None) {
        // Through black: the old scene darkens for the first half, the new one brightens.
        const bool first = p < 0.5f && t->outgoing;
        const Scene* shown = first ? t->outgoing : t->incoming;
        if (shown) drawScene(*shown, canvas, width, height);
        drawOverlay(first ? 2 * p : 2 * (1 - p), canvas);
        return;
    }
    // The tile fades: the old scene, drawn into a texture, breaks up over the new one.
    GLint screen = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    const bool haveOutgoing = t->outgoing && ensureTarget(m_outgoing, width, height);
    if (haveOutgoing) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_outgoing.fbo);
        glViewport(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT);
        drawScene(*t->outgoing, canvas, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
        glViewport(0, 0, width, height);
    }
    if (t->incoming) drawScene(*t->incoming, canvas, width, height);
    if (haveOutgoing) drawTiles(m_outgoing.texture, canvas, t->kind, p);
}

void GlRenderer::drawScene(const Node& root, Size canvas, int width, int height) {
    m_list.build(root);
    const RegionLookup look = [this](const Quad& q) { return lookup(q); };
    m_overflow[0] = m_overflow[1] = false;
    batchDrawList(m_list, look, m_frame);
    if (m_overflow[0] || m_overflow[1]) {
        // A group ran out of pages: start it afresh with only what this frame needs.
        for (AtlasGroup g : {AtlasGroup::Pictures, AtlasGroup::Labels})
            if (m_overflow[groupIndex(g)]) m_book.reset(g);
        dropRetiredPages();
        m_overflow[0] = m_overflow[1] = false;
        batchDrawList(m_list, look, m_frame);
        if ((m_overflow[0] || m_overflow[1]) && !m_warnedFull) {
            m_warnedFull = true;
            Log::warn(kTag,
                      "one frame needs more atlas pages than allowed: some images are left out");
        }
    }
    drawBatches(m_frame, m_list.clips(), canvas, width, height);
}

void GlRenderer::useCanvas(Size canvas) {
    glUseProgram(m_program);
    glUniform2f(m_scaleUniform, 2.0f / std::max(1.0f, canvas.width),
                2.0f / std::max(1.0f, canvas.height));
    glUniform1i(m_samplerUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    glEnable(GL_BLEND);
    m_boundTexture = 0;
}

void GlRenderer::drawVertices(int firstQuad, int quads) {
    const std::size_t base = std::size_t(firstQuad) * 4 * sizeof(BatchVertex);
    const GLsizei stride = sizeof(BatchVertex);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(BatchVertex, x)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(BatchVertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(base + offsetof(BatchVertex, r)));
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    ++m_stats.drawCalls;
    m_stats.quads += quads;
}

void GlRenderer::drawBatches(const BatchedFrame& frame, const std::vector<Rect>& clips, Size canvas,
                             int width, int height) {
    if (frame.batches.empty()) return;
    useCanvas(canvas);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.vertices.size() * sizeof(BatchVertex)),
                 frame.vertices.data(), GL_STREAM_DRAW);
    const float sx = float(width) / canvas.width, sy = float(height) / canvas.height;
    int clip = -1;
    BlendMode blend = BlendMode::Additive; // anything but the first batch's, to set it once
    bool first = true;
    for (const DrawBatch& b : frame.batches) {
        if (first || b.blend != blend) {
            blend = b.blend;
            if (blend == BlendMode::Additive)
                glBlendFunc(GL_ONE, GL_ONE);
            else
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (first || b.clip != clip) {
            clip = b.clip;
            if (clip < 0 || std::size_t(clip) >= clips.size()) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                const Rect& r = clips[std::size_t(clip)];
                const int x0 = int(std::floor(r.x * sx + 0.5f)),
                          y0 = int(std::floor(r.y * sy + 0.5f));
                const int x1 = int(std::floor(r.maxX() * sx + 0.5f));
                const int y1 = int(std::floor(r.maxY() * sy + 0.5f));
                glEnable(GL_SCISSOR_TEST);
                glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            }
        }
        first = false;
        const GLuint texture = pageTexture(b.page);
        if (texture != m_boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            m_boundTexture = texture;
        }
        drawVertices(b.firstQuad, b.quadCount);
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::drawOverlay(float alpha, Size canvas) {
    const std::uint8_t a = std::uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    if (a == 0) return;
    BatchedFrame f;
    const float w = canvas.width, h = canvas.height;
    f.vertices = {{0, 0, 0, 0, 0, 0, 0, a},
                  {w, 0, 1, 0, 0, 0, 0, a},
                  {w, h, 1, 1, 0, 0, 0, a},
                  {0, h, 0, 1, 0, 0, 0, a}};
    useCanvas(canvas);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.vertices.size() * sizeof(BatchVertex)),
                 f.vertices.data(), GL_STREAM_DRAW);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, m_white);
    drawVertices(0, 1);
}

void GlRenderer::drawTiles(unsigned texture, Size canvas, TransitionKind kind, float progress) {
    // Square-ish tiles; a wave runs along the diagonal and each tile shrinks and fades as
    // it passes, showing the new scene beneath.
    constexpr int kCols = 12, kRows = 16;
    constexpr float kSoftness = 0.3f; // how much of the run one tile takes to vanish
    BatchedFrame f;
    const float tw = canvas.width / kCols, th = canvas.height / kRows;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            float d = float(col + row) / float(kCols + kRows - 2); // 0 at bottom-left
            if (kind == TransitionKind::TilesDownLeft) d = 1.0f - d;
            const float gone =
                std::clamp((progress * (1.0f + kSoftness) - d * 1.0f) / kSoftness, 0.0f, 1.0f);
            if (gone >= 1.0f) continue;
            const float keep = 1.0f - gone;
            const std::uint8_t a = std::uint8_t(std::lround(keep * 255.0f));
            const float x0 = float(col) * tw, y0 = float(row) * th;
            const float cx = x0 + tw / 2, cy = y0 + th / 2;
            const float hw = tw / 2 * keep, hh = th / 2 * keep;
            const float u0 = x0 / canvas.width, u1 = (x0 + tw) / canvas.width;
            const float v0 = y0 / canvas.height, v1 = (y0 + th) / canvas.height;
            // The offscreen texture's rows run upwards, like the canvas.
            f.vertices.push_back({cx - hw, cy - hh, u0, v0, a, a, a, a});
            f.vertices.push_back({cx + hw, cy - hh, u1, v0, a, a, a, a});
            f.vertices.push_back({cx + hw, cy + hh, u1, v1, a, a, a, a});
            f.vertices.push_back({cx - hw, cy + hh, u0, v1, a, a, a, a});
        }
    }
    if (f.vertices.empty()) return;
    useCanvas(canvas);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.vertices.size() * sizeof(BatchVertex)),
                 f.vertices.data(), GL_STREAM_DRAW);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture);
    drawVertices(0, f.quadCount());
}

// --- offscreen ----------------------------------------------------------------------------

bool GlRenderer::ensureTarget(Target& t, int width, int height) {
    if (t.fbo && t.width == width && t.height == height) return true;
    releaseTarget(t);
    if (width > m_maxTexture || height > m_maxTexture) {
        Log::error(kTag, "offscreen target " + std::to_string(width) + "x" +
                             std::to_string(height) + " is larger than the GL allows");
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    t.texture = newTexture(width, height, nullptr);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    m_boundTexture = 0;
    if (!complete) {
        Log::error(kTag, "offscreen target is not complete");
        releaseTarget(t);
        return false;
    }
    t.width = width;
    t.height = height;
    return true;
}

void GlRenderer::releaseTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.texture) glDeleteTextures(1, &t.texture);
    t = {};
}

std::optional<std::vector<std::uint8_t>> GlRenderer::readBack(int width, int height) {
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run upwards; pictures' run downwards.
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[std::size_t(y) * row], &pixels[std::size_t(height - 1 - y) * row],
                    row);
    unpremultiply(flipped);
    return flipped;
}

std::optional<std::vector<std::uint8_t>> GlRenderer::capture(const Stage& stage, int width,
                                                             int height) {
    if (!valid() || !ensureTarget(m_capture, width, height)) return std::nullopt;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_capture.fbo);
    drawStage(stage, width, height);
    auto pixels = readBack(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return pixels;
}

std::optional<std::vector<std::uint8_t>> GlRenderer::captureTree(const Node& root, Size canvas,
                                                                 int width, int height) {
    if (!valid() || !ensureTarget(m_capture, width, height)) return std::nullopt;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_capture.fbo);
    drawTree(root, canvas, width, height);
    auto pixels = readBack(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return pixels;
}

// --- images -------------------------------------------------------------------------------

const AtlasRegion* GlRenderer::lookup(const Quad& q) {
    std::string key = atlasKey(q, m_labelScale);
    if (key.empty()) return nullptr;
    if (const AtlasRegion* known = m_book.find(key)) return known;
    if (m_failed.count(key)) return nullptr;
    const AtlasGroup group =
        q.kind == Quad::Kind::Label ? AtlasGroup::Labels : AtlasGroup::Pictures;
    if (m_overflow[groupIndex(group)]) return nullptr; // the frame is drawn again after a reset
    auto image = loadImage(q);
    if (!image || image->empty()) {
        m_failed.insert(std::move(key));
        return nullptr;
    }
    if (image->width > m_maxTexture || image->height > m_maxTexture) {
        Assets::reportMissing("picture too large for the GPU", *q.texture);
        m_failed.insert(std::move(key));
        return nullptr;
    }
    const auto region = m_book.place(key, image->width, image->height, group);
    if (!region) {
        m_overflow[groupIndex(group)] = true;
        return nullptr;
    }
    upload(*region, *image);
    ++m_stats.uploads;
    return m_book.find(key);
}

std::optional<ImageData> GlRenderer::loadImage(const Quad& q) {
    if (q.kind == Quad::Kind::Label) {
        const auto* label = dynamic_cast<const Label*>(q.source);
        if (!label) return std::nullopt;
        const FontFace* face = Assets::font(label->style().font);
        if (!face) return std::nullopt; // logged by Assets
        return rasteriseText(*face, label->text(), label->style(), label->contentSize(),
                             m_labelScale);
    }
    const auto bytes = Assets::readFile(*q.texture);
    if (!bytes) {
        Assets::reportMissing("missing picture", *q.texture);
        return std::nullopt;
    }
    auto image = decodePicture(bytes->data(), bytes->size());
    if (!image) Assets::reportMissing("undecodable picture", *q.texture);
    return image;
}

unsigned GlRenderer::pageTexture(int page) {
    if (const auto it = m_pageTextures.find(page); it != m_pageTextures.end()) return it->second;
    const AtlasPage* p = m_book.page(page);
    if (!p) return m_white;
    const GLuint t = newTexture(p->width, p->height, nullptr);
    m_boundTexture = t;
    m_pageTextures[page] = t;
    return t;
}

void GlRenderer::upload(const AtlasRegion& region, const ImageData& image) {
    const AtlasPage* page = m_book.page(region.page);
    if (!page) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (page->single) {
        auto it = m_pageTextures.find(region.page);
        if (it != m_pageTextures.end()) glDeleteTextures(1, &it->second);
        m_pageTextures[region.page] = newTexture(image.width, image.height, image.rgba.data());
    } else {
        const GLuint texture = pageTexture(region.page);
        glBindTexture(GL_TEXTURE_2D, texture);
        const int pad = m_book.config().padding;
        const ImageData bordered = withEdgeBorder(image, pad);
        glTexSubImage2D(GL_TEXTURE_2D, 0, region.x - pad, region.y - pad, bordered.width,
                        bordered.height, GL_RGBA, GL_UNSIGNED_BYTE, bordered.rgba.data());
    }
    m_boundTexture = 0; // drawBatches binds again
}

void GlRenderer::dropRetiredPages() {
    for (int id : m_book.takeRetiredPages()) {
        if (const auto it = m_pageTextures.find(id); it != m_pageTextures.end()) {
            glDeleteTextures(1, &it->second);
            m_pageTextures.erase(it);
        }
    }
    m_boundTexture = 0;
}

} // namespace vk
