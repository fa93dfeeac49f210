/*
 * Draws scene trees with OpenGL ES 2, giving each root in view its own atlas of decoded pictures
 * and label images. A frame runs prepare, which drops the atlases of roots that left the view and
 * plans new ones, then buildScene, which waits for the decoding, uploads the results and batches
 * the tree's quads, then drawBatches. Stage drawing either repaints everything or, when frames are
 * kept, compares the new quads with the last ones and repaints the boxes that differ. The
 * picture's origin is held in members that viewports and scissors add to their positions.
 * m_boundTexture mirrors the GL binding, so code that binds or deletes a texture outside
 * drawBatches sets it back to 0.
 */
#include "engine/render/gl/GlRenderer.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FontFace.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/gl/GlApi.hpp"
#include "engine/render/gl/ImageData.hpp"
#include "engine/render/gl/Shaders.hpp"
#include "engine/render/gl/TextRaster.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Stage.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace vk {
namespace {
// Put before the renderer's own log lines.
constexpr const char* kTag = "render";

// Places in kShaderAttributes.
enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2, kScale = 3 };

// KHR_parallel_shader_compile's question: is the program built yet (without waiting)?
constexpr GLenum kCompletionStatus = 0x91B1;

// Looks for the name as a whole word in the space-separated list. A plain strstr would also accept
// a longer name that starts the same way: in "GL_a_b GL_a" the first hit for "GL_a" is followed by
// an underscore, so the loop moves on to the second.
bool hasExtension(const char* name) {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + length, name))
        if ((p == all || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    return false;
}

// Does not ask whether the compile worked, because that question would wait for the driver.
// finishProgram asks later, and only when the link has failed.
GLuint startShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Why a shader did not compile; empty when it did.
std::string shaderError(GLuint shader, GLenum type) {
    // The log is cut to the buffer, which starts zeroed and so ends in a zero even if the driver
    // writes nothing. The prefix makes the result of a failed compile non-empty, which
    // finishProgram relies on to tell failure from success.
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
}

// Leaves the new texture bound, so a caller that draws batches afterwards must not trust an
// earlier m_boundTexture. Null pixels reserve storage with undefined content. Clamping and filters
// without mipmaps are what ES 2 asks of textures whose sides are not powers of two; with other
// settings those would sample as black.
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

// Work groups of the image loader go on counting across renderers and prefetches.
std::uint64_t nextGroup() {
    // The numbers are not reused because collectFinished finds the screen of a result by its group
    // alone: a repeated number could hand an old screen's image to a new one.
    static std::uint64_t next = 1;
    return next++;
}

// Every tree in view: the running scene, or both scenes of a transition.
std::size_t treesInView(const Stage& stage, std::array<const Node*, 2>& out) {
    // Fills from the front and skips a missing scene, so out[0] is the incoming scene when a
    // transition has no outgoing one. Entries past the returned count are left as they were.
    std::size_t n = 0;
    if (const auto t = stage.transition()) {
        if (t->outgoing) out[n++] = t->outgoing;
        if (t->incoming) out[n++] = t->incoming;
    } else if (const Scene* scene = stage.runningScene()) {
        out[n++] = scene;
    }
    return n;
}
} // namespace

// Needs a current GL context, as it creates the program, both buffers and the white texture right
// away. It does not wait for the shaders, so a build failure shows later, through valid or
// programReady.
GlRenderer::GlRenderer(AtlasBook::Config atlas, std::optional<StartedProgram> started)
    : m_atlasConfig(atlas) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTexture);
    // A page larger than the GL allows could not be created: a configured 4096 on a GPU with a
    // limit of 2048 becomes 2048. The test for a positive limit keeps the configured size when the
    // driver gave no answer.
    if (m_maxTexture > 0) m_atlasConfig.pageSize = std::min(m_atlasConfig.pageSize, m_maxTexture);
    // The shaders are only started here: the GPU builds them while the first screen's pictures
    // decode, and finishProgram asks how that went when they are first needed.
    // A program started before the renderer (the web page's, from the same sources) is taken
    // as it is.
    if (started && started->program) {
        // The renderer takes ownership of all three names: finishProgram deletes the shaders, and
        // the destructor the program. Such a program must have its attributes bound to the places
        // in Attribute, because drawVertices uses those numbers without asking the program.
        m_vertexShader = started->vertexShader;
        m_fragmentShader = started->fragmentShader;
        m_linking = started->program;
    } else {
        m_vertexShader = startShader(GL_VERTEX_SHADER, kVertexShader);
        m_fragmentShader = startShader(GL_FRAGMENT_SHADER, kFragmentShader);
        m_linking = glCreateProgram();
        glAttachShader(m_linking, m_vertexShader);
        glAttachShader(m_linking, m_fragmentShader);
        // Attribute places take effect at the link, so they have to be bound before it. The order
        // of kShaderAttributes must match the Attribute enum.
        for (GLuint place = 0; place < kShaderAttributes.size(); ++place)
            glBindAttribLocation(m_linking, place, kShaderAttributes[place]);
        glLinkProgram(m_linking);
        // Hands the queued commands to the driver so that the build starts now, without waiting
        // for it to end.
        glFlush();
    }
    // Both members name the same program until finishProgram clears m_linking, so it must be
    // deleted through one of them and not both.
    m_program = m_linking; // drawn with at once; asked about later (valid)
    m_parallelBuild = hasExtension("GL_KHR_parallel_shader_compile");

    // Two triangles per quad, the same pattern for every batch.
    std::vector<GLushort> indices(std::size_t(kMaxQuadsPerBatch) * 6);
    for (int q = 0; q < kMaxQuadsPerBatch; ++q) {
        // The last quad starts at vertex 16383 * 4 = 65532, and its fourth corner is 65535, the
        // largest value a GLushort holds. A larger kMaxQuadsPerBatch would wrap round to the first
        // vertices.
        const GLushort b = GLushort(q * 4);
        // With corners in the order bottom-left, bottom-right, top-right, top-left, the two
        // triangles share the diagonal from bottom-left to top-right.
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
    // One opaque white pixel lets plain coloured quads use the same shader as pictures:
    // drawOverlay draws with it, and pageTexture falls back to it for a page that has no texture.
    m_white = newTexture(1, 1, white);
}

// Waits for the build if it is still running, so the first call can take long. Callers that must
// not stall ask programReady first.
bool GlRenderer::valid() {
    finishProgram();
    return m_program != 0;
}

// True means that the build has ended, not that it succeeded: after a failure m_program is 0 and
// valid returns false. Without the extension there is no way to ask without waiting, so the call
// goes straight to finishProgram and blocks there.
bool GlRenderer::programReady() {
    if (m_linking && m_parallelBuild) {
        GLint done = 0;
        glGetProgramiv(m_linking, kCompletionStatus, &done);
        if (!done) return false;
    }
    finishProgram();
    return true;
}

void GlRenderer::finishProgram() {
    // Clearing m_linking makes this run once per program; later calls return here and cost
    // nothing.
    if (!m_linking) return;
    const GLuint program = m_linking;
    m_linking = 0;
    // A program links only from shaders that compiled: they are asked only to say why not
    // (each question waits for the GPU; a browser keeps the link's answer, once asked).
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    std::string error;
    if (!linked) {
        error = shaderError(m_vertexShader, GL_VERTEX_SHADER);
        if (error.empty()) error = shaderError(m_fragmentShader, GL_FRAGMENT_SHADER);
    }
    // Both shaders compiled and yet the link failed, for instance because their varyings do not
    // match: the program's own log has the reason.
    if (!linked && error.empty()) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program: ") + log;
    }
    // A linked program no longer needs its shader objects. GL keeps a deleted shader alive for as
    // long as it is attached, so this order works for a failed program as well.
    glDeleteShader(m_vertexShader);
    glDeleteShader(m_fragmentShader);
    m_vertexShader = m_fragmentShader = 0;
    // The error is empty exactly when the link succeeded, since each failure text above carries a
    // prefix. Setting m_program to 0 is what turns the later draw calls into early returns.
    if (!error.empty()) {
        m_error = error;
        glDeleteProgram(program);
        m_program = 0;
        Log::error(kTag, m_error);
    }
}

// The context has to be current here, unless abandonContext has already zeroed the names and left
// nothing to delete.
GlRenderer::~GlRenderer() {
    m_loader.reset(); // no worker outlives the renderer
    for (auto& [page, texture] : m_pageTextures)
        glDeleteTextures(1, &texture);
    if (m_white) glDeleteTextures(1, &m_white);
    releaseTarget(m_outgoing);
    releaseTarget(m_capture);
    releaseTarget(m_keptTarget);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    if (m_program) glDeleteProgram(m_program); // the one being built, if not asked yet
    if (m_vertexShader) glDeleteShader(m_vertexShader);
    if (m_fragmentShader) glDeleteShader(m_fragmentShader);
}

// For a context that is already gone. The names are forgotten and not deleted: in a context made
// since, the same numbers could belong to other objects. With m_program at 0 the drawing methods
// return early from now on, and valid answers false.
void GlRenderer::abandonContext() {
    m_pageTextures.clear();
    m_white = 0;
    m_outgoing = {};
    m_capture = {};
    m_keptTarget = {};
    m_kept.valid = false;
    m_vertexBuffer = m_indexBuffer = 0;
    m_program = m_linking = m_vertexShader = m_fragmentShader = 0;
    m_boundTexture = 0;
}

std::string GlRenderer::describeContext() {
    auto text = [](GLenum name) {
        // glGetString returns null when there is no context or the name is not supported, and a
        // std::string must not be built from null.
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " | " + text(GL_RENDERER) + " | " + text(GL_SHADING_LANGUAGE_VERSION);
}

// --- frame --------------------------------------------------------------------------------

void GlRenderer::keepFrames(FrameKeeping keeping) {
    // A new mode makes the next frame a whole one, since the earlier record describes pixels held
    // elsewhere or not held at all. The kept texture serves the Offscreen mode alone, so the other
    // modes give its memory back.
    m_keeping = keeping;
    m_kept.valid = false;
    if (keeping != FrameKeeping::Offscreen) releaseTarget(m_keptTarget);
}

// Has to come before prepare, because uploads made while preparing count towards the frame's
// stats.
void GlRenderer::beginFrame(int width, int height) {
    m_stats = {};
    clearPicture(width, height);
}

void GlRenderer::clearPicture(int width, int height) {
    // glClear takes no notice of the viewport but does obey the scissor, so both are set to the
    // picture's box. The clear colour stays opaque black afterwards, and drawStageWhole relies on
    // that when it clears the outgoing scene's texture.
    glViewport(m_originX, m_originY, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Black behind the picture, and only there (a box keeps its surround).
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_originX, m_originY, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// prepare is given this tree alone, so the atlases of any other roots, such as the stage's scenes,
// are released and have to be planned again when those are next drawn.
void GlRenderer::drawTree(const Node& root, Size canvas, int width, int height) {
    if (!m_program || width <= 0 || height <= 0) return;
    if (!m_capturing) m_kept.valid = false; // drawn over whatever was kept
    beginFrame(width, height);
    const Node* trees[1] = {&root};
    prepare(trees, labelPixelScale(float(width), float(height)));
    drawScene(root, canvas, width, height);
}

// Starts or continues loading without drawing anything, and tells whether drawStage could draw now
// without waiting for planned images. With nothing to draw the answer is true, so a caller that
// polls is not held up for ever.
bool GlRenderer::prepareStage(const Stage& stage, int width, int height) {
    if (!m_program || width <= 0 || height <= 0) return true;
    std::array<const Node*, 2> trees{};
    const std::size_t count = treesInView(stage, trees);
    prepare(std::span(trees.data(), count), labelPixelScale(float(width), float(height)));
    // What drawStage draws now: a fade shows one scene at a time, the tile fades both.
    const auto t = stage.transition();
    for (std::size_t i = 0; i < count; ++i) {
        if (t && (t->kind == TransitionKind::Fade || t->kind == TransitionKind::None)) {
            // The same choice as in drawStageWhole, and the two must stay in step. At progress 0.3
            // with an outgoing scene only that scene has to be loaded; the incoming one may go on
            // loading until progress reaches 0.5.
            const bool first = t->progress < 0.5f && t->outgoing;
            if (trees[i] != (first ? t->outgoing : t->incoming)) continue;
        }
        const ScreenAtlas* screen = atlasOf(*trees[i]);
        if (screen && screen->loading > 0) return false;
    }
    return true;
}

void GlRenderer::drawStage(const Stage& stage, int x, int y, int width, int height,
                           int surfaceWidth, int surfaceHeight, Color3 surround) {
    if (!m_program || width <= 0 || height <= 0) return;
    // A preserved framebuffer keeps its surround as well, as long as the box stays put.
    const bool preserved = m_keeping == FrameKeeping::Preserved && !m_capturing;
    // The box and the surface are both compared: if either changed, old picture pixels may lie
    // where the surround now belongs, so the whole surface is cleared.
    const bool sameBox = m_kept.valid && m_kept.x == x && m_kept.y == y && m_kept.width == width &&
                         m_kept.height == height && m_kept.surfaceWidth == surfaceWidth &&
                         m_kept.surfaceHeight == surfaceHeight;
    if (!preserved || !sameBox) {
        // The clear below wipes the kept picture too, so the record of it must not be used for a
        // partial redraw.
        if (preserved) m_kept.valid = false;
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, surfaceWidth, surfaceHeight);
        glClearColor(surround.r / 255.0f, surround.g / 255.0f, surround.b / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Set for the length of this call. Zeroed again below, so that the overload without a box
    // draws at the corner and takes the picture's size for the surface's.
    m_surfaceWidth = surfaceWidth;
    m_surfaceHeight = surfaceHeight;
    m_originX = x;
    m_originY = y;
    drawStage(stage, width, height);
    m_originX = m_originY = 0;
    m_surfaceWidth = m_surfaceHeight = 0;
}

void GlRenderer::drawStage(const Stage& stage, int width, int height) {
    if (!m_program || width <= 0 || height <= 0) return;
    // A capture draws whole into its own target. Going through the kept path would compare it with
    // a picture that is not in that target and then overwrite the record of the one on screen.
    if (m_keeping != FrameKeeping::None && !m_capturing)
        drawStageKept(stage, width, height);
    else
        drawStageWhole(stage, width, height);
}

// Offscreen mode updates a texture and copies it to the caller's framebuffer each frame. Preserved
// mode draws straight into that framebuffer and counts on last frame's pixels still being there.
void GlRenderer::drawStageKept(const Stage& stage, int width, int height) {
    const Size canvas = stage.winSize();
    const int originX = m_originX, originY = m_originY;
    GLint outer = 0;
    const bool offscreen = m_keeping == FrameKeeping::Offscreen;
    if (offscreen) {
        // Worked out before ensureTarget, which changes the very fields compared here. A fresh
        // texture holds no earlier picture, so the record is dropped.
        const bool fresh =
            !m_keptTarget.fbo || m_keptTarget.width != width || m_keptTarget.height != height;
        // Without a texture to keep the picture in, the frame is drawn whole into the caller's
        // framebuffer, which is still bound at this point.
        if (!ensureTarget(m_keptTarget, width, height)) {
            m_kept.valid = false;
            drawStageWhole(stage, width, height);
            return;
        }
        if (fresh) {
            m_kept.valid = false;
            // Copied pixel for pixel: no filtering between neighbours.
            glBindTexture(GL_TEXTURE_2D, m_keptTarget.texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            m_boundTexture = 0;
        }
        // The caller's framebuffer is remembered, not assumed to be 0, and bound again before the
        // copy. The origin is zeroed because the texture holds the picture alone; the copy puts it
        // back in its place.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_keptTarget.fbo);
        m_originX = m_originY = 0;
    }
    const Scene* still = stage.transition() ? nullptr : stage.runningScene();
    if (still) {
        drawKeptBoxes(*still, canvas, width, height);
    } else {
        // A transition changes the whole picture every frame.
        m_kept.valid = false;
        drawStageWhole(stage, width, height);
    }
    if (offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(outer));
        m_originX = originX;
        m_originY = originY;
        copyKept(canvas, width, height);
    }
}

// Draws the scene so that the bound framebuffer ends up with the full picture, repainting as
// little as it can. The steps are ordered: prepare and buildScene may restart the atlas, and that
// has to be known before the frames are compared.
void GlRenderer::drawKeptBoxes(const Scene& scene, Size canvas, int width, int height) {
    m_stats = {};
    const Node* trees[1] = {&scene};
    prepare(trees, labelPixelScale(float(width), float(height)));
    buildScene(scene, canvas);
    printQuads(m_list, m_prints);
    const int surfaceWidth = m_surfaceWidth ? m_surfaceWidth : width;
    const int surfaceHeight = m_surfaceHeight ? m_surfaceHeight : height;
    // Any difference here means the old pixels cannot be built upon. The scene's address alone
    // would not do, since a new scene can be allocated where an old one was; its arrival number is
    // compared as well.
    const bool same = m_kept.valid && !m_atlasRestarted && m_kept.root == &scene &&
                      m_kept.serial == scene.arrival() && m_kept.x == m_originX &&
                      m_kept.y == m_originY && m_kept.width == width && m_kept.height == height &&
                      m_kept.surfaceWidth == surfaceWidth &&
                      m_kept.surfaceHeight == surfaceHeight &&
                      m_kept.canvas.width == canvas.width && m_kept.canvas.height == canvas.height;
    bool whole = !same;
    m_boxes.clear();
    if (same) {
        const float sx = float(width) / canvas.width, sy = float(height) / canvas.height;
        m_boxes = changedArea(m_kept.quads, m_prints, sx, sy, width, height);
        // The limit is 60 percent of the picture, kept in whole numbers. For 768 by 1024 pixels,
        // which is 786432, boxes adding up to 471859 are still drawn one by one, and from 471860
        // on the whole is drawn.
        long area = 0;
        for (const PixelBox& box : m_boxes)
            area += box.area();
        // Mostly changed: one pass over the whole costs less than several boxes.
        whole = area * 10 > long(width) * long(height) * 6;
    }
    if (whole) {
        clearPicture(width, height);
        m_stats.whole = true;
        m_stats.pixelsDrawn = long(width) * long(height);
        drawBatches(m_frame, m_list.clips(), canvas, width, height);
    } else {
        glViewport(m_originX, m_originY, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        // Blending builds on what lies beneath, so each box is cleared to black and then gets
        // every batch that reaches it, in order. With no boxes the loop does nothing and the old
        // picture stands.
        for (const PixelBox& box : m_boxes) {
            // Enabled anew for each box because drawBatches switches the scissor off when it ends.
            glEnable(GL_SCISSOR_TEST);
            glScissor(m_originX + box.x0, m_originY + box.y0, box.x1 - box.x0, box.y1 - box.y0);
            glClear(GL_COLOR_BUFFER_BIT);
            // Points into m_boxes, so it is cleared right after the call and m_boxes must not
            // change meanwhile.
            m_area = &box;
            drawBatches(m_frame, m_list.clips(), canvas, width, height);
            m_area = nullptr;
            ++m_stats.boxes;
            m_stats.pixelsDrawn += box.area();
        }
        // drawBatches returns early for a frame without batches and then leaves the scissor on, so
        // it is switched off here as well.
        glDisable(GL_SCISSOR_TEST);
        m_stats.quads = m_frame.quadCount(); // the picture's, however few boxes were drawn
    }
    m_kept.valid = true;
    m_kept.root = &scene;
    m_kept.serial = scene.arrival();
    m_kept.x = m_originX;
    m_kept.y = m_originY;
    m_kept.width = width;
    m_kept.height = height;
    m_kept.surfaceWidth = surfaceWidth;
    m_kept.surfaceHeight = surfaceHeight;
    m_kept.canvas = canvas;
    // Swapping keeps the storage of both lists for the next frame. m_prints now holds the older
    // prints, which printQuads clears before it writes.
    std::swap(m_kept.quads, m_prints);
    // Cleared here, once the new picture is recorded, so a restart during a capture or a
    // transition still makes the next kept frame a whole one.
    m_atlasRestarted = false;
}

// Draws the kept texture as one quad over the whole canvas, with white vertices so that its
// colours pass unchanged. It counts as one more draw call and one more quad in the stats.
void GlRenderer::copyKept(Size canvas, int width, int height) {
    glViewport(m_originX, m_originY, width, height);
    glDisable(GL_SCISSOR_TEST);
    BatchedFrame& f = m_extra;
    const float w = canvas.width, h = canvas.height;
    f.clear();
    f.vertices.push_back({0, 0, 0, 0, 255, 255, 255, 255});
    f.vertices.push_back({w, 0, 1, 0, 255, 255, 255, 255});
    f.vertices.push_back({w, h, 1, 1, 255, 255, 255, 255});
    f.vertices.push_back({0, h, 0, 1, 255, 255, 255, 255});
    useCanvas(canvas);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.vertices.size() * sizeof(BatchVertex)),
                 f.vertices.data(), GL_STREAM_DRAW);
    glDisable(GL_BLEND); // the kept pixels as they are, alpha and all
    glBindTexture(GL_TEXTURE_2D, m_keptTarget.texture);
    drawVertices(0, 1);
    glEnable(GL_BLEND);
    // The kept texture was bound behind the cache's back; 0 equals no page's texture, so the next
    // batch binds its own.
    m_boundTexture = 0;
}

void GlRenderer::drawStageWhole(const Stage& stage, int width, int height) {
    beginFrame(width, height);
    std::array<const Node*, 2> trees{};
    const std::size_t count = treesInView(stage, trees);
    prepare(std::span(trees.data(), count), labelPixelScale(float(width), float(height)));
    const Size canvas = stage.winSize();
    const auto t = stage.transition();
    if (!t) {
        if (const Scene* scene = stage.runningScene()) drawScene(*scene, canvas, width, height);
        return;
    }
    // The clamped progress drives the fade and the tiles below, so a value slightly past either
    // end gives the first or last picture.
    const float p = std::clamp(t->progress, 0.0f, 1.0f);
    if (t->kind == TransitionKind::Fade || t->kind == TransitionKind::None) {
        // Through black: the old scene darkens for the first half, the new one brightens.
        const bool first = p < 0.5f && t->outgoing;
        const Scene* shown = first ? t->outgoing : t->incoming;
        if (shown) drawScene(*shown, canvas, width, height);
        // The black cover is at alpha 0.5 for p = 0.25, at 1 for p = 0.5, where the scenes change
        // places, and back at 0.5 for p = 0.75. With no outgoing scene the first half gives values
        // above 1, which drawOverlay clamps, so the screen stays black until the middle.
        drawOverlay(first ? 2 * p : 2 * (1 - p), canvas);
        return;
    }
    // The tile fades: the old scene, drawn into a texture, breaks up over the new one.
    GLint screen = 0;
    // The frame may be going into the kept texture or a capture target, so the current framebuffer
    // is asked for and restored.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    // If there is no old scene, or no target can be made for it, the new scene simply appears
    // without the tile effect.
    const bool haveOutgoing = t->outgoing && ensureTarget(m_outgoing, width, height);
    if (haveOutgoing) {
        // The texture is the picture alone, at its own origin.
        const int originX = m_originX, originY = m_originY;
        m_originX = m_originY = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, m_outgoing.fbo);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        drawScene(*t->outgoing, canvas, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
        m_originX = originX;
        m_originY = originY;
        glViewport(m_originX, m_originY, width, height);
    }
    // The new scene must be in place before the tiles, which blend the old one over it.
    if (t->incoming) drawScene(*t->incoming, canvas, width, height);
    if (haveOutgoing) drawTiles(m_outgoing.texture, canvas, t->kind, p);
}

void GlRenderer::drawScene(const Node& root, Size canvas, int width, int height) {
    buildScene(root, canvas);
    drawBatches(m_frame, m_list.clips(), canvas, width, height);
}

// Leaves the tree's quads in m_list and its batches in m_frame, ready for drawBatches. Both are
// overwritten by the next build, so each tree has to be drawn before another is built.
void GlRenderer::buildScene(const Node& root, Size canvas) {
    ScreenAtlas* screen = atlasOf(root);
    if (!screen) screen = &plan(root);
    if (screen->loading > 0) {
        // The screen's first frame: what the workers have not finished yet is waited for.
        m_loader->waitFor(screen->group);
        collectFinished();
    }
    // lookup reads m_active and m_canvasRect while batchDrawList calls it back. m_active is null
    // outside this method, which makes a stray lookup return nothing.
    m_active = screen;
    m_canvasRect = {0, 0, canvas.width, canvas.height};
    m_list.build(root);
    const RegionLookup look = [this](const Quad& q) { return lookup(q); };
    m_overflow = false;
    batchDrawList(m_list, look, m_frame);
    if (m_overflow) {
        // The screen ran out of pages: start its atlas afresh with only what this frame needs.
        release(*screen);
        screen->state.clear();
        screen->group = nextGroup();
        request(*m_loader, m_labelScale, m_atlasConfig.padding, *screen, m_list);
        m_loader->waitFor(screen->group);
        collectFinished();
        m_overflow = false;
        // The prints carry image ids but not whether an image had found room, so equal prints no
        // longer prove equal pixels and the kept picture has to be drawn whole.
        m_atlasRestarted = true;
        batchDrawList(m_list, look, m_frame);
        if (m_overflow && !m_warnedFull) {
            m_warnedFull = true;
            Log::warn(kTag,
                      "one frame needs more atlas pages than allowed: some images are left out");
        }
    }
    m_active = nullptr;
    // Added up and not set, because a tile transition builds two scenes in one frame.
    m_stats.pages += m_frame.pageCount();
    m_stats.clips += int(m_list.clips().size());
}

// Sets the GL state that the draws share. To be called before the vertex data is uploaded, since
// it binds the buffer that glBufferData then fills.
void GlRenderer::useCanvas(Size canvas) {
    glUseProgram(m_program);
    // With its array disabled, the attribute has one value for all vertices. The factor 2 / 768
    // turns a canvas width of 768 into 2, the width of GL's clip space. The lower bound of 1
    // avoids dividing by zero for an empty canvas.
    glDisableVertexAttribArray(kScale);
    glVertexAttrib2f(kScale, 2.0f / std::max(1.0f, canvas.width),
                     2.0f / std::max(1.0f, canvas.height));
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    glEnable(GL_BLEND);
    m_boundTexture = 0;
}

// Moves the attribute pointers to the first quad so that the indices can start at 0 again, which
// lets a frame hold more vertices than 16-bit indices reach. A BatchVertex takes 20 bytes, so quad
// 10 begins at byte 10 * 4 * 20 = 800. The call itself must stay within kMaxQuadsPerBatch.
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

namespace {

// Whether a quad of the batch may cover a pixel of `cut` (canvas points times sx and sy),
// with a pixel's margin for the filtering at a quad's edge, as the changed boxes have.
bool reaches(const BatchedFrame& frame, const DrawBatch& b, const PixelBox& cut, float sx,
             float sy) {
    // Tests the one box around all the batch's quads, so a batch with quads on either side of the
    // cut is drawn though none touches it. That costs time but does not change the picture.
    const std::size_t from = std::size_t(b.firstQuad) * 4;
    const std::size_t to = std::min(frame.vertices.size(), from + std::size_t(b.quadCount) * 4);
    if (from >= to) return false;
    float x0 = frame.vertices[from].x, x1 = x0, y0 = frame.vertices[from].y, y1 = y0;
    for (std::size_t i = from; i < to; ++i) {
        const BatchVertex& v = frame.vertices[i];
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    // A corner that is no number fails every comparison: such a batch is drawn.
    if (!(std::isfinite(x0 * sx) && std::isfinite(x1 * sx) && std::isfinite(y0 * sy) &&
          std::isfinite(y1 * sy)))
        return true;
    // A batch from 10.2 to 20.5 pixels counts as covering 9 up to, but not including, 22. It
    // therefore reaches a cut that starts at 21 and not one that starts at 22.
    return std::floor(x0 * sx) - 1 < float(cut.x1) && std::ceil(x1 * sx) + 1 > float(cut.x0) &&
           std::floor(y0 * sy) - 1 < float(cut.y1) && std::ceil(y1 * sy) + 1 > float(cut.y0);
}

} // namespace

// Batches are drawn in their given order, since later ones may cover earlier ones. Scissor and
// texture are changed only when the next batch needs it.
void GlRenderer::drawBatches(const BatchedFrame& frame, const std::vector<Rect>& clips, Size canvas,
                             int width, int height) {
    if (frame.batches.empty()) return;
    useCanvas(canvas);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.vertices.size() * sizeof(BatchVertex)),
                 frame.vertices.data(), GL_STREAM_DRAW);
    const float sx = float(width) / canvas.width, sy = float(height) / canvas.height;
    int clip = -1;
    // The first batch may have clip -1, the same as the starting value of clip; without this flag
    // its scissor would not be set up.
    bool first = true;
    PixelBox cut; // what the scissor lets through
    // Premultiplied colours; additive quads come with alpha 0 and so add their colour.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const DrawBatch& b : frame.batches) {
        if (first || b.clip != clip) {
            clip = b.clip;
            cut = {0, 0, width, height};
            const bool clipped = clip >= 0 && std::size_t(clip) < clips.size();
            if (clipped) {
                const Rect& r = clips[std::size_t(clip)];
                // Each edge is rounded to the nearest pixel in the same way, so two clips that
                // share an edge meet without a gap or an overlap: an edge at 33.5 becomes 34 for
                // both.
                cut = {int(std::floor(r.x * sx + 0.5f)), int(std::floor(r.y * sy + 0.5f)),
                       int(std::floor(r.maxX() * sx + 0.5f)),
                       int(std::floor(r.maxY() * sy + 0.5f))};
            }
            if (m_area) {
                // Only the changed box is drawn again: the clip is cut to it as well.
                cut = {std::max(cut.x0, m_area->x0), std::max(cut.y0, m_area->y0),
                       std::min(cut.x1, m_area->x1), std::min(cut.y1, m_area->y1)};
            }
            if (!clipped && !m_area) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                glEnable(GL_SCISSOR_TEST);
                // glScissor refuses a negative size and would keep the former box, hence the lower
                // bound of 0 for cuts that do not overlap.
                glScissor(m_originX + cut.x0, m_originY + cut.y0, std::max(0, cut.x1 - cut.x0),
                          std::max(0, cut.y1 - cut.y0));
            }
        }
        first = false;
        // A batch that cannot touch the pixels the scissor lets through changes none of them.
        if (cut.empty() || (m_area && !reaches(frame, b, cut, sx, sy))) continue;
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
    // Black with alpha a leaves 1 - a of what is beneath. An alpha of 0.5 is 127.5, rounded to
    // 128; one that rounds to 0 would change nothing, so no quad is drawn.
    const std::uint8_t a = std::uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    if (a == 0) return;
    BatchedFrame& f = m_extra;
    const float w = canvas.width, h = canvas.height;
    f.clear();
    f.vertices.push_back({0, 0, 0, 0, 0, 0, 0, a});
    f.vertices.push_back({w, 0, 1, 0, 0, 0, 0, a});
    f.vertices.push_back({w, h, 1, 1, 0, 0, 0, a});
    f.vertices.push_back({0, h, 0, 1, 0, 0, 0, a});
    useCanvas(canvas);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.vertices.size() * sizeof(BatchVertex)),
                 f.vertices.data(), GL_STREAM_DRAW);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, m_white);
    drawVertices(0, 1);
}

// Draws what is left of the old scene over the new one. At most 12 * 16 = 192 quads share one
// texture, so a single draw call is enough.
void GlRenderer::drawTiles(unsigned texture, Size canvas, TransitionKind kind, float progress) {
    // Square-ish tiles; a wave runs along the diagonal and each tile shrinks and fades as
    // it passes, showing the new scene beneath.
    constexpr int kCols = 12, kRows = 16;
    constexpr float kSoftness = 0.3f; // how much of the run one tile takes to vanish
    BatchedFrame& f = m_extra;
    f.clear();
    const float tw = canvas.width / kCols, th = canvas.height / kRows;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            // The largest col + row is 11 + 15 = 26, which is also the divisor, so d runs from 0
            // in one corner to 1 in the opposite one.
            float d = float(col + row) / float(kCols + kRows - 2); // 0 at bottom-left
            if (kind == TransitionKind::TilesDownLeft) d = 1.0f - d;
            // The wave runs to 1.3 so that the last tile has time to vanish. At progress 0.5 it
            // stands at 0.65: a tile with d = 0.65 is still whole, one with d = 0.5 is half gone,
            // and one with d = 0.35 has just vanished. At progress 1 even d = 1 is gone.
            const float gone =
                std::clamp((progress * (1.0f + kSoftness) - d * 1.0f) / kSoftness, 0.0f, 1.0f);
            if (gone >= 1.0f) continue;
            const float keep = 1.0f - gone;
            const std::uint8_t a = std::uint8_t(std::lround(keep * 255.0f));
            const float x0 = float(col) * tw, y0 = float(row) * th;
            const float cx = x0 + tw / 2, cy = y0 + th / 2;
            // Only the corners shrink towards the centre. The texture coordinates keep covering
            // the full tile, so its piece of the picture gets smaller and is not cropped.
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
    // Near the end every tile may be gone, and then there is nothing to upload or draw.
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
    // Reuses a target of the same size with its content. Otherwise the old one is released first,
    // so a failure leaves the target empty and the next call tries again.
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
    // The caller's framebuffer is bound again before the result is looked at, so success and
    // failure both leave the binding as it was.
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

// GL names are deleted only if set, and the target is then reset, so calling this on an empty or
// already released target does nothing.
void GlRenderer::releaseTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.texture) glDeleteTextures(1, &t.texture);
    t = {};
}

// Reads whatever framebuffer is bound, from its lower left corner, so the callers bind their
// target first and restore the old one afterwards.
std::optional<std::vector<std::uint8_t>> GlRenderer::readBack(int width, int height) {
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run upwards; pictures' run downwards. Swapped in place: a frame-sized copy
    // would be the largest buffer of a screenshot.
    const std::size_t row = std::size_t(width) * 4;
    // Half the rows are enough: with a height of 5, rows 0 and 1 change places with 4 and 3, and
    // row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + std::ptrdiff_t(std::size_t(y) * row),
                         pixels.begin() + std::ptrdiff_t(std::size_t(y + 1) * row),
                         pixels.begin() + std::ptrdiff_t(std::size_t(height - 1 - y) * row));
    // Blending left the colours multiplied by alpha; this divides it out again for users of the
    // pixels, who get separate colour and alpha.
    unpremultiply(pixels);
    return pixels;
}

std::optional<std::vector<std::uint8_t>> GlRenderer::capture(const Stage& stage, int width,
                                                             int height) {
    // valid waits for the shaders, so a capture asked for early is complete or fails openly. Empty
    // is returned when the program or the target cannot be had.
    if (!valid() || !ensureTarget(m_capture, width, height)) return std::nullopt;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_capture.fbo);
    // Keeps the record of the kept frame out of this drawing. If the capture's size calls for
    // another label scale, prepare still starts the atlases afresh, and the next frame on screen
    // does so once more.
    m_capturing = true;
    drawStage(stage, width, height);
    m_capturing = false;
    auto pixels = readBack(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return pixels;
}

std::optional<std::vector<std::uint8_t>> GlRenderer::capture(const Stage& stage, int x, int y,
                                                             int boxWidth, int boxHeight, int width,
                                                             int height, Color3 surround) {
    // Here the target has the size of the whole surface, and the picture's box lies inside it with
    // the surround drawn around.
    if (!valid() || !ensureTarget(m_capture, width, height)) return std::nullopt;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_capture.fbo);
    m_capturing = true;
    drawStage(stage, x, y, boxWidth, boxHeight, width, height, surround);
    m_capturing = false;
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
    m_capturing = true;
    drawTree(root, canvas, width, height);
    m_capturing = false;
    auto pixels = readBack(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return pixels;
}

// --- images -------------------------------------------------------------------------------

GlRenderer::ScreenAtlas* GlRenderer::atlasOf(const Node& root) {
    // Address and arrival number both have to match, so a new tree at an old tree's address, or
    // one that has arrived again, does not get the former atlas.
    for (auto& screen : m_screens)
        if (screen->root == &root && screen->serial == root.arrival()) return screen.get();
    return nullptr;
}

// Brings m_screens in line with the trees about to be drawn. Each tree given here has an atlas
// afterwards, though its images may still be loading.
void GlRenderer::prepare(std::span<const Node* const> trees, float labelScale) {
    // Text drawn at another scale, or asset files that changed, start every atlas afresh.
    const bool stale = labelScale != m_labelScale || Assets::generation() != m_assetGeneration;
    if (stale) m_atlasRestarted = true;
    m_labelScale = labelScale;
    m_assetGeneration = Assets::generation();
    for (auto& screen : m_screens) {
        screen->inView = false;
        for (const Node* tree : trees)
            if (screen->root == tree && screen->serial == tree->arrival()) screen->inView = true;
        if (stale) screen->inView = false;
    }
    // Screens that left the view give their pages back before new ones take any.
    std::erase_if(m_screens, [this](const std::unique_ptr<ScreenAtlas>& screen) {
        if (screen->inView) return false;
        // The textures live in m_pageTextures and not in the ScreenAtlas, so dropping the screen
        // without release would leave them on the GPU with no owner.
        release(*screen);
        return true;
    });
    for (const Node* tree : trees)
        if (!atlasOf(*tree)) plan(*tree);
    collectFinished();
}

// Plans from everything collected from the tree, not just what this frame draws, so that images
// shown later are packed with the rest.
GlRenderer::ScreenAtlas& GlRenderer::plan(const Node& root) {
    if (!m_loader) m_loader = std::make_unique<ImageLoader>();
    auto screen = std::make_unique<ScreenAtlas>();
    screen->root = &root;
    screen->serial = root.arrival();
    screen->group = nextGroup();
    screen->book = AtlasBook(m_atlasConfig);
    m_everything.collect(root);
    // Has to run before request: it marks pictures the platform has ready as kAhead, and request
    // passes over whatever is no longer kUnknown. The other way round each would be decoded for
    // nothing.
    takeReady(*screen, m_everything);
    request(*m_loader, m_labelScale, m_atlasConfig.padding, *screen, m_everything);
    // The screens are held by pointer, so the reference returned here outlives later growth of the
    // list.
    m_screens.push_back(std::move(screen));
    return *m_screens.back();
}

// Does nothing unless both callbacks are set. Labels are left out, as their images are rasterised
// here from text.
void GlRenderer::takeReady(ScreenAtlas& screen, const DrawList& list) {
    if (!m_readyPictures || !m_hasReadyPicture) return;
    screen.state.resize(imageIdLimit(), kUnknown);
    for (const Quad& q : list.quads()) {
        if (q.kind == Quad::Kind::Label || !q.texture) continue;
        const ImageId id = q.image ? q.image : imageIdFor(*q.texture);
        if (id == 0 || id >= screen.state.size() || screen.state[id] != kUnknown) continue;
        if (m_hasReadyPicture(*q.texture)) screen.state[id] = kAhead;
    }
}

// Gives one picture a page of its own, backed directly by its texture. On false the texture has
// been deleted and lookup goes on to the ordinary decode into the atlas.
bool GlRenderer::uploadReady(ScreenAtlas& screen, ImageId id, const std::string& name) {
    auto ready = m_readyPictures(name);
    m_boundTexture = 0; // the platform's upload bound its texture
    // Let go by the platform meanwhile, or not decoded there: decoded here into a texture of
    // its own, drawn as the platform's would be.
    if (!ready || !ready->texture) {
        const auto bytes = Assets::readFile(name);
        const auto image = bytes ? decodePicture(bytes->data(), bytes->size()) : std::nullopt;
        if (!image) return false; // the atlas's decode says what is wrong with it
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        ready = ReadyPicture{newTexture(image->width, image->height, image->rgba.data()),
                             image->width, image->height};
    }
    // Only a picture the size its file says, as the nodes are sized by the file.
    const auto header = Assets::pictureSize(name);
    const bool usable = header && header->width == float(ready->width) &&
                        header->height == float(ready->height) && ready->width <= m_maxTexture &&
                        ready->height <= m_maxTexture;
    const auto region =
        usable ? screen.book.placeWhole(id, ready->width, ready->height) : std::nullopt;
    if (!region) { // decoded into the atlas instead
        glDeleteTextures(1, &ready->texture);
        return false;
    }
    // The texture now belongs to the page and is deleted along with it. The map serves all screens
    // at once, so page ids must not repeat between their books.
    m_pageTextures[region->page] = ready->texture;
    screen.state[id] = kReady;
    ++m_stats.uploads;
    return true;
}

GlRenderer::Prefetch::Prefetch() = default;
GlRenderer::Prefetch::~Prefetch() = default;

// Makes no GL calls and uses a loader of its own. Width and height should be those of the coming
// frames: another label scale would make prepare throw the work away. The padding goes into the
// decoded images, so it should equal the renderer's own.
std::unique_ptr<GlRenderer::Prefetch> GlRenderer::prefetch(const Node& root, int width, int height,
                                                           AtlasBook::Config atlas) {
    auto ahead = std::make_unique<Prefetch>();
    ahead->loader = std::make_unique<ImageLoader>();
    ahead->labelScale = labelPixelScale(float(width), float(height));
    ahead->assetGeneration = Assets::generation();
    ahead->screen = std::make_unique<ScreenAtlas>();
    ScreenAtlas& screen = *ahead->screen;
    screen.root = &root;
    screen.serial = root.arrival();
    screen.group = nextGroup();
    screen.book = AtlasBook(atlas);
    DrawList everything;
    everything.collect(root);
    request(*ahead->loader, ahead->labelScale, atlas.padding, screen, everything);
    return ahead;
}

void GlRenderer::adopt(std::unique_ptr<Prefetch> ahead) {
    if (!ahead || !ahead->screen) return;
    // The old loader is about to be replaced, and screens still waiting for its results would not
    // get them; so all present screens go first.
    for (auto& screen : m_screens)
        release(*screen);
    m_screens.clear();
    m_loader = std::move(ahead->loader);
    // Taken over as they were at the time of the prefetch, so prepare notices if the scale or the
    // asset files have changed since and plans anew.
    m_labelScale = ahead->labelScale;
    m_assetGeneration = ahead->assetGeneration;
    // Pages are sized by this renderer's limits: the plan keeps only what was decoded.
    ahead->screen->book = AtlasBook(m_atlasConfig);
    m_screens.push_back(std::move(ahead->screen));
}

void GlRenderer::request(ImageLoader& loader, float labelScale, int padding, ScreenAtlas& screen,
                         const DrawList& list) {
    // Every image once, in drawing order: decoded (and cut to what shows) by the workers,
    // then packed together once all are done, so that the pages fit what the screen holds.
    screen.state.resize(imageIdLimit(), kUnknown);
    std::size_t order = 0;
    for (const Quad& q : list.quads()) {
        const ImageId id = q.image ? q.image : (q.texture ? imageIdFor(*q.texture) : 0);
        // An image used by several quads is requested at its first one; later quads find its state
        // changed. An id of 0 means the quad has no image.
        if (id == 0 || id >= screen.state.size() || screen.state[id] != kUnknown) continue;
        ImageLoader::Job job = jobFor(q, labelScale, padding);
        if (!job.face && job.bytes.empty()) {
            screen.state[id] = kFailed;
            continue;
        }
        job.group = screen.group;
        job.id = id;
        // Workers finish in any order, so the drawing order travels with the job for pack to sort
        // by.
        job.order = order++;
        screen.state[id] = kLoading;
        // Must equal the number of results still to come, because collectFinished packs the screen
        // when it drops to 0.
        ++screen.loading;
        loader.submit(std::move(job));
    }
}

// A job with neither a face nor bytes means there is nothing to load, and both callers test for
// that. Labels carry a face, pictures carry the bytes of their file.
ImageLoader::Job GlRenderer::jobFor(const Quad& q, float labelScale, int padding) {
    ImageLoader::Job job;
    job.padding = padding;
    if (q.kind == Quad::Kind::Label) {
        const auto* label = kindCast<const Label>(q.source);
        if (!label || label->text().empty()) return job;
        const Size box = label->contentSize();
        if (textImageExtent(box.width, labelScale) <= 0 ||
            textImageExtent(box.height, labelScale) <= 0)
            return job;
        job.face = Assets::font(label->style().font); // a missing font is logged by Assets
        if (!job.face) return job;
        job.text = label->text();
        job.style = label->style();
        job.box = box;
        job.scale = labelScale;
        return job;
    }
    if (!q.texture) return job;
    // The header's size decides before the file is read: a picture too large to use costs
    // only its first bytes (a missing or damaged one is logged by Assets).
    const auto header = Assets::pictureSize(*q.texture);
    if (!header) return job;
    if (!decodableSize(*header)) {
        Assets::reportMissing("picture too large (" + std::to_string(int(header->width)) + "x" +
                                  std::to_string(int(header->height)) + " pixels)",
                              *q.texture);
        return job;
    }
    auto bytes = Assets::readFile(*q.texture);
    if (!bytes || bytes->empty()) {
        Assets::reportAbsent("missing picture", *q.texture);
        return job;
    }
    job.bytes = std::move(*bytes);
    return job;
}

bool GlRenderer::fits(const AtlasImage& image, ImageId id) const {
    // Measures the pixels as they will be uploaded, border included, since a page of its own
    // becomes a texture of exactly that size.
    if (image.pixels.width <= m_maxTexture && image.pixels.height <= m_maxTexture) return true;
    Assets::reportMissing("picture too large for the GPU", imageName(id));
    return false;
}

void GlRenderer::collectFinished() {
    ImageLoader::Done done;
    while (m_loader && m_loader->takeDone(done)) {
        ScreenAtlas* screen = nullptr;
        for (auto& s : m_screens)
            if (s->group == done.group) screen = s.get();
        // A result is used only while its screen exists and still waits for that image. Results of
        // released or restarted screens fall out here, as their group is no longer found.
        if (!screen || done.id >= screen->state.size() || screen->state[done.id] != kLoading)
            continue; // its screen has gone meanwhile
        --screen->loading;
        if (!done.image) {
            Assets::reportMissing("undecodable picture", imageName(done.id));
            screen->state[done.id] = kFailed;
        } else if (!fits(*done.image, done.id)) {
            screen->state[done.id] = kFailed;
        } else {
            screen->decoded.push_back(std::move(done));
        }
        // Failures count down as well, so one bad picture does not keep the rest from being
        // packed.
        if (screen->loading == 0) pack(*screen);
    }
}

void GlRenderer::pack(ScreenAtlas& screen) {
    // Drawing order, so that what is drawn together shares a page.
    std::vector<const ImageLoader::Done*> inOrder;
    // Pointers are sorted in place of the decoded images, to avoid moving them. They stay good
    // because decoded is not changed until the end of this method.
    for (const ImageLoader::Done& d : screen.decoded)
        inOrder.push_back(&d);
    std::sort(
        inOrder.begin(), inOrder.end(),
        [](const ImageLoader::Done* a, const ImageLoader::Done* b) { return a->order < b->order; });
    m_requests.clear();
    for (const ImageLoader::Done* done : inOrder) {
        const ImageLoader::Done& d = *done;
        AtlasBook::Request r;
        r.id = d.id;
        r.width = d.image->width;
        r.height = d.image->height;
        d.image->crop(r.crop);
        m_requests.push_back(r);
    }
    // The book sees all requests together and can choose pages for the whole set; uploads come
    // after, when every region is settled.
    screen.book.placeAll(m_requests);
    for (ImageLoader::Done& d : screen.decoded) {
        if (!screen.book.find(d.id)) {
            screen.state[d.id] = kUnknown; // no room: placed, or not, when a frame asks for it
            continue;
        }
        upload(screen, d.id, *d.image);
        screen.state[d.id] = kReady;
    }
    screen.decoded.clear();
    screen.decoded.shrink_to_fit(); // the pixels are on the GPU now
}

// Answers batchDrawList for one quad, and may wait, decode or upload to do so. Null leaves the
// quad out of this frame.
const AtlasRegion* GlRenderer::lookup(const Quad& q) {
    ScreenAtlas* screen = m_active;
    if (!screen) return nullptr;
    const ImageId id = q.image ? q.image : (q.texture ? imageIdFor(*q.texture) : 0);
    if (id == 0) return nullptr;
    // Ids given out since the plan, such as for a changed label, lie past the end of the state
    // list.
    if (screen->state.size() <= id) screen->state.resize(imageIdLimit(), kUnknown);
    switch (screen->state[id]) {
    case kReady:
        return screen->book.find(id);
    case kFailed:
        return nullptr;
    case kLoading:
        m_loader->waitFor(screen->group);
        collectFinished();
        return screen->state[id] == kReady ? screen->book.find(id) : nullptr;
    case kAhead: {
        // Uploaded once it shows: a quad wholly off the canvas draws nothing either way.
        const Rect box = q.bounds();
        const Rect& on = m_canvasRect;
        // A box that only touches the canvas edge counts as off. The state stays kAhead, so the
        // picture is uploaded in the frame that first shows it.
        if (box.maxX() <= on.x || box.maxY() <= on.y || box.x >= on.maxX() || box.y >= on.maxY())
            return nullptr;
        if (uploadReady(*screen, id, *q.texture)) return screen->book.find(id);
        // Not to be had ready-made: as an unknown image it goes through the decode below.
        screen->state[id] = kUnknown;
        break;
    }
    case kUnknown:
        break;
    }
    // An image the plan did not know (a label whose text changed): loaded here and now.
    if (m_overflow) return nullptr; // the frame is drawn again after a fresh start
    const ImageLoader::Job job = jobFor(q, m_labelScale, m_atlasConfig.padding);
    // Runs the loader's work on this thread, so the frame waits for it.
    auto image = job.face || !job.bytes.empty() ? ImageLoader::run(job) : std::nullopt;
    if (!image || !fits(*image, id)) {
        if (!image && !job.bytes.empty()) Assets::reportMissing("undecodable picture", *q.texture);
        // A label that gave no image stays unknown and is tried again next frame. Pictures, and
        // images too large for the GPU, are marked as failed so that they are not read and
        // reported every frame.
        if (image || !job.bytes.empty() || q.kind != Quad::Kind::Label) screen->state[id] = kFailed;
        return nullptr;
    }
    AtlasBook::Request r;
    r.id = id;
    r.width = image->width;
    r.height = image->height;
    image->crop(r.crop);
    if (!screen->book.place(r)) {
        // Tells buildScene to restart this atlas. The state stays kUnknown, so the image is asked
        // for again in the second pass.
        m_overflow = true;
        return nullptr;
    }
    upload(*screen, id, *image);
    screen->state[id] = kReady;
    return screen->book.find(id);
}

unsigned GlRenderer::pageTexture(int page) {
    if (const auto it = m_pageTextures.find(page); it != m_pageTextures.end()) return it->second;
    return m_white;
}

// The image must already have a place in the screen's book; without one nothing is uploaded.
void GlRenderer::upload(ScreenAtlas& screen, ImageId id, const AtlasImage& image) {
    const AtlasRegion* region = screen.book.find(id);
    const AtlasPage* page = region ? screen.book.page(region->page) : nullptr;
    if (!page) return;
    const ImageData& px = image.pixels;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    auto it = m_pageTextures.find(page->id);
    if (page->single) {
        // A page of its own: the image with its border is the whole texture.
        if (it != m_pageTextures.end()) glDeleteTextures(1, &it->second);
        m_pageTextures[page->id] = newTexture(px.width, px.height, px.rgba.data());
    } else {
        // The first image on a shared page creates the texture at the page's full size, and later
        // images are written into it.
        if (it == m_pageTextures.end())
            it = m_pageTextures.emplace(page->id, newTexture(page->width, page->height, nullptr))
                     .first;
        glBindTexture(GL_TEXTURE_2D, it->second);
        // The region marks the image without its border, so the upload starts pad pixels before
        // it: x = 10 with a pad of 2 writes from 8.
        glTexSubImage2D(GL_TEXTURE_2D, 0, region->x - image.pad, region->y - image.pad, px.width,
                        px.height, GL_RGBA, GL_UNSIGNED_BYTE, px.rgba.data());
    }
    ++m_stats.uploads;
    m_boundTexture = 0; // drawBatches binds again
}

// Frees the screen's pages but leaves its states alone, so the caller must drop the screen or
// clear them; otherwise kReady would point to regions that are gone.
void GlRenderer::release(ScreenAtlas& screen) {
    screen.book.clear();
    dropRetiredPages(screen.book);
    screen.loading = 0;
    screen.decoded.clear();
}

// Textures can be deleted only through the ids the book hands over here. A page that never
// received an upload has no texture and is passed over.
void GlRenderer::dropRetiredPages(AtlasBook& book) {
    for (int id : book.takeRetiredPages()) {
        if (const auto it = m_pageTextures.find(id); it != m_pageTextures.end()) {
            glDeleteTextures(1, &it->second);
            m_pageTextures.erase(it);
        }
    }
    // GL may give a deleted texture's name to the next one created. A stale m_boundTexture would
    // then match it, and the bind would be skipped.
    m_boundTexture = 0;
}

// Counts pages in the books of the screens held, whether or not they have a texture yet.
int GlRenderer::pagesHeld() const {
    int n = 0;
    for (const auto& screen : m_screens)
        n += screen->book.pageCount();
    return n;
}

// Widened to long before multiplying. At four bytes a pixel, one page of 2048 by 2048 is 4194304
// pixels, or 16 MiB.
long GlRenderer::pixelsHeld() const {
    long n = 0;
    for (const auto& screen : m_screens)
        for (const AtlasPage& p : screen->book.pages())
            n += long(p.width) * p.height;
    return n;
}

} // namespace vk
