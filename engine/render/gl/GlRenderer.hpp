#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/gl/AtlasBook.hpp"
#include "engine/render/gl/Batcher.hpp"
#include "engine/scene/Stage.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vk {

class Node;
class Stage;
struct ImageData;

// Draws the scene tree with OpenGL ES 2.0 (GLSL ES 1.00 only, so the same code runs on
// WebGL 1 and Android). Every frame: the draw list of the tree, its images looked up in the
// atlas (decoded or rasterised and uploaded on first use), then one draw call per batch.
// Transitions between scenes are drawn from the stage's transition state; the tile fades
// draw the outgoing scene into a texture first.
//
// Needs a current GL ES 2 context for its whole life (construct, draw and destroy on the
// thread that owns it).
class GlRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int quads = 0;
        int uploads = 0; // images decoded or rasterised and sent to the GPU
    };

    explicit GlRenderer(AtlasBook::Config atlas = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders did not build; error() tells why.
    bool valid() const { return m_program != 0; }
    const std::string& error() const { return m_error; }

    // What the stage shows, with its transition, stretched over the bound framebuffer of
    // width by height pixels (exact fit: the canvas fills both axes).
    void drawStage(const Stage& stage, int width, int height);
    // One tree, on black, over a canvas of the given size.
    void drawTree(const Node& root, Size canvas, int width, int height);

    // Renders offscreen at width by height and reads the pixels back: straight RGBA, rows
    // from the top (ready for a PNG). Nothing when the offscreen target cannot be made.
    std::optional<std::vector<std::uint8_t>> capture(const Stage& stage, int width, int height);
    std::optional<std::vector<std::uint8_t>> captureTree(const Node& root, Size canvas, int width,
                                                         int height);

    // Counted since the last drawStage / drawTree / capture began.
    const Stats& stats() const { return m_stats; }
    const AtlasBook& atlas() const { return m_book; }
    // The GL version and renderer strings, for logs.
    static std::string describeContext();

    // The context went away with everything in it (a browser's WebGL context loss): forgets
    // every GL object without deleting it and stops drawing, so that this renderer can be
    // destroyed and a new one made on the restored context, which uploads afresh.
    void abandonContext();

private:
    struct Target {
        unsigned fbo = 0, texture = 0;
        int width = 0, height = 0;
    };
    void beginFrame(int width, int height);
    void drawScene(const Node& root, Size canvas, int width, int height);
    void drawBatches(const BatchedFrame& frame, const std::vector<Rect>& clips, Size canvas,
                     int width, int height);
    void drawOverlay(float alpha, Size canvas);
    void drawTiles(unsigned texture, Size canvas, TransitionKind kind, float progress);
    void drawVertices(int firstQuad, int quads);
    void useCanvas(Size canvas);
    bool ensureTarget(Target& target, int width, int height);
    void releaseTarget(Target& target);
    std::optional<std::vector<std::uint8_t>> readBack(int width, int height);

    const AtlasRegion* lookup(const Quad& quad);
    std::optional<ImageData> loadImage(const Quad& quad);
    void upload(const AtlasRegion& region, const ImageData& image);
    unsigned pageTexture(int page);
    void dropRetiredPages();

    std::string m_error;
    unsigned m_program = 0;
    int m_scaleUniform = -1, m_samplerUniform = -1;
    unsigned m_vertexBuffer = 0, m_indexBuffer = 0;
    unsigned m_white = 0;
    Target m_outgoing, m_capture;
    int m_maxTexture = 2048;

    AtlasBook m_book;
    std::map<int, unsigned> m_pageTextures;
    std::set<std::string> m_failed;
    bool m_overflow[2] = {false, false};
    bool m_warnedFull = false;
    float m_labelScale = 1.0f;
    unsigned m_boundTexture = 0;

    DrawList m_list;
    BatchedFrame m_frame;
    Stats m_stats;
};

} // namespace vk
