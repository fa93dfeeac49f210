#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/render/gl/AtlasBook.hpp"
#include "engine/render/gl/Batcher.hpp"
#include "engine/render/gl/ChangedArea.hpp"
#include "engine/render/gl/ImageLoader.hpp"
#include "engine/scene/DrawList.hpp"
#include "engine/scene/Stage.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vk {

class Node;
class Stage;
struct ImageData;

// Draws the scene tree with OpenGL ES 2.0 (GLSL ES 1.00 only, so the same code runs on
// WebGL 1 and Android). Every frame: the draw list of the tree, its images looked up by id in
// the atlas of that screen, then one draw call per batch. Transitions between scenes are drawn
// from the stage's transition state; the tile fades draw the outgoing scene into a texture
// first.
//
// Each screen in view (the running scene, or both scenes of a transition) has an atlas of its
// own. When a screen first comes into view its images (pictures, label texts, the pressed
// pictures of its buttons) are planned onto pages sized to them and decoded on worker threads
// while the previous screen is still shown; the first frame that draws it waits for whatever
// is left. A screen that leaves the view gives its pages back at once, so memory holds the
// pictures of the screens on show and no others.
//
// Needs a current GL ES 2 context for its whole life (construct, draw and destroy on the
// thread that owns it).
class GlRenderer {
    struct ScreenAtlas;

public:
    struct Stats {
        int drawCalls = 0;
        int quads = 0;   // of the picture (a kept one's too, however little of it was drawn)
        int pages = 0;   // atlas pages the draw calls used
        int clips = 0;   // clip rectangles (scroll lists) in view
        int uploads = 0; // images decoded or rasterised and sent to the GPU
        // Kept frames: the boxes drawn afresh (0 with whole), or the whole picture.
        int boxes = 0;
        bool whole = false;
        long pixelsDrawn = 0; // of the picture, the whole or its boxes
    };

    // Where the last picture is kept between drawStage calls, so that a frame draws only what
    // changed since it. None (the default): every frame is drawn whole. Preserved: the bound
    // framebuffer keeps its pixels from frame to frame (a WebGL canvas asked to preserve its
    // drawing buffer). Offscreen: the renderer keeps the picture in a target of its own and
    // copies it to the bound framebuffer each frame (a window's back buffer, whose pixels are
    // gone after a swap). Every picture is pixel for pixel what a whole redraw makes. Captures
    // are always drawn whole and leave the kept picture as it was.
    enum class FrameKeeping { None, Preserved, Offscreen };
    void keepFrames(FrameKeeping keeping);
    // The kept picture is gone (the framebuffer was cleared or drawn by others): the next
    // frame is drawn whole.
    void forgetKeptFrame() { m_kept.valid = false; }

    // The shader program (kVertexShader, kFragmentShader in Shaders.hpp, kShaderAttributes
    // bound) already made and linked on this context by someone else; the renderer owns it
    // from then on and asks how its build went as it asks of its own.
    struct StartedProgram {
        unsigned program = 0, vertexShader = 0, fragmentShader = 0;
    };
    explicit GlRenderer(AtlasBook::Config atlas = {}, std::optional<StartedProgram> started = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders did not build; error() tells why. The first call waits for the
    // GPU to finish building them. Drawing never asks (nor waits): a player asks once its first
    // picture is on its way, and a frame drawn with shaders that failed shows nothing.
    bool valid();
    // True once the GPU has built the shaders, asked without waiting where the GL can tell
    // (KHR_parallel_shader_compile; elsewhere it waits): then valid() answers at once.
    bool programReady();
    // Whether the GL can tell that the shaders are built without waiting for them.
    bool asksWithoutWaiting() const { return m_parallelBuild; }
    const std::string& error() const { return m_error; }

    // Pictures the platform decoded itself (a browser, on its own threads, while the module was
    // still arriving), each uploaded into a texture of its own when a screen first needs it:
    // premultiplied RGBA at the picture's own size, filtered linearly and clamped at its edges,
    // as the atlas's border would have it. The renderer owns the texture from then on. A
    // texture 0: one of those pictures that the platform could not decode, which the renderer
    // decodes into a texture of its own all the same, so that it is drawn alike either way.
    // Nothing for any other picture: it goes into the atlas. `has` tells, without taking it,
    // whether the platform holds a picture; each is taken (uploaded) only when a frame first
    // draws it on the canvas, so that the first frame uploads only what it shows. One taken
    // after the platform let it go is decoded here into a texture of its own all the same.
    struct ReadyPicture {
        unsigned texture = 0;
        int width = 0, height = 0;
    };
    using ReadyPictures = std::function<std::optional<ReadyPicture>(const std::string& name)>;
    using HasReadyPicture = std::function<bool(const std::string& name)>;
    void takeReadyPictures(ReadyPictures take, HasReadyPicture has) {
        m_readyPictures = std::move(take);
        m_hasReadyPicture = std::move(has);
    }

    // What the stage shows, with its transition, stretched over the bound framebuffer of
    // width by height pixels (exact fit: the canvas fills both axes).
    void drawStage(const Stage& stage, int width, int height);
    // The same in a box of a larger framebuffer (its corner `x`, `y` pixels from the
    // framebuffer's bottom-left, `width` by `height`), the rest of the framebuffer cleared to
    // `surround`: a window of another shape than the game's.
    void drawStage(const Stage& stage, int x, int y, int width, int height, int surfaceWidth,
                   int surfaceHeight, Color3 surround);
    // One tree, on black, over a canvas of the given size.
    void drawTree(const Node& root, Size canvas, int width, int height);
    // Starts loading the images of every tree the stage shows, without drawing; true once
    // those that drawStage would draw now are decoded and on the GPU, so that it waits for
    // nothing. A player may keep the last picture on screen until then.
    bool prepareStage(const Stage& stage, int width, int height);

    // Renders offscreen at width by height and reads the pixels back: straight RGBA, rows
    // from the top (ready for a PNG). Nothing when the offscreen target cannot be made.
    std::optional<std::vector<std::uint8_t>> capture(const Stage& stage, int width, int height);
    // The same with the stage in a box of the picture, as the boxed drawStage draws it.
    std::optional<std::vector<std::uint8_t>> capture(const Stage& stage, int x, int y, int boxWidth,
                                                     int boxHeight, int width, int height,
                                                     Color3 surround);
    std::optional<std::vector<std::uint8_t>> captureTree(const Node& root, Size canvas, int width,
                                                         int height);

    // Counted since the last drawStage / drawTree / capture began.
    const Stats& stats() const { return m_stats; }
    // Atlas pages held now, over every screen in view, and their pixels.
    int pagesHeld() const;
    long pixelsHeld() const;
    // The GL version and renderer strings, for logs.
    static std::string describeContext();

    // The context went away with everything in it (a browser's WebGL context loss): forgets
    // every GL object without deleting it and stops drawing, so that this renderer can be
    // destroyed and a new one made on the restored context, which uploads afresh.
    void abandonContext();
    // A tree's images already being decoded: started before any GL exists (while a window
    // opens), for a target of width by height pixels. A renderer made afterwards takes them
    // over, and the tree's first frame waits only for what is not done yet.
    struct Prefetch {
        Prefetch();
        ~Prefetch();
        std::unique_ptr<ImageLoader> loader;
        std::unique_ptr<ScreenAtlas> screen;
        float labelScale = 1.0f;
        std::uint64_t assetGeneration = 0;
    };
    static std::unique_ptr<Prefetch> prefetch(const Node& root, int width, int height,
                                              AtlasBook::Config atlas = {});
    void adopt(std::unique_ptr<Prefetch> ahead);

private:
    struct Target {
        unsigned fbo = 0, texture = 0;
        int width = 0, height = 0;
    };
    // The atlas of one screen in view, and where its images are.
    struct ScreenAtlas {
        const Node* root = nullptr;
        std::uint64_t serial =
            0; // the root's arrival number: a new tree at the same address differs
        std::uint64_t group = 0; // its jobs at the loader
        AtlasBook book;
        std::vector<std::uint8_t> state;        // by image id: see ImageState
        int loading = 0;                        // jobs still with the loader
        std::vector<ImageLoader::Done> decoded; // waiting for the rest, to be packed together
        bool inView = false;
    };
    // kAhead: a picture the platform holds ready, uploaded when a frame first draws it.
    enum ImageState : std::uint8_t { kUnknown = 0, kLoading, kReady, kFailed, kAhead };

    void beginFrame(int width, int height);
    // Black over the picture's box, and only there (a box keeps its surround).
    void clearPicture(int width, int height);
    // Keeps the atlases of these trees (planning new ones) and frees every other.
    void prepare(std::span<const Node* const> trees, float labelScale);
    ScreenAtlas& plan(const Node& root);
    // The list's pictures the platform has ready, each to go on a page of its own (kAhead).
    void takeReady(ScreenAtlas& screen, const DrawList& list);
    // One of them uploaded now; false where it cannot be used (then it goes into the atlas).
    bool uploadReady(ScreenAtlas& screen, ImageId id, const std::string& name);
    // Hands every image of the list to the loader, once each, in drawing order.
    static void request(ImageLoader& loader, float labelScale, int padding, ScreenAtlas& screen,
                        const DrawList& list);
    static ImageLoader::Job jobFor(const Quad& quad, float labelScale, int padding);
    ScreenAtlas* atlasOf(const Node& root);
    void release(ScreenAtlas& screen);
    void collectFinished();
    void drawScene(const Node& root, Size canvas, int width, int height);
    // The draw list and batches of a tree, its images waited for (m_list, m_frame).
    void buildScene(const Node& root, Size canvas);
    void drawStageWhole(const Stage& stage, int width, int height);
    // drawStage with a kept picture: only the boxes that changed are drawn again.
    void drawStageKept(const Stage& stage, int width, int height);
    void drawKeptBoxes(const Scene& scene, Size canvas, int width, int height);
    void copyKept(Size canvas, int width, int height);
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
    bool fits(const AtlasImage& image, ImageId id) const;
    void pack(ScreenAtlas& screen);
    void upload(ScreenAtlas& screen, ImageId id, const AtlasImage& image);
    unsigned pageTexture(int page);
    void dropRetiredPages(AtlasBook& book);

    void finishProgram();

    std::string m_error;
    unsigned m_program = 0;
    unsigned m_linking = 0, m_vertexShader = 0, m_fragmentShader = 0; // built, not yet asked

    bool m_parallelBuild = false; // KHR_parallel_shader_compile
    ReadyPictures m_readyPictures;
    HasReadyPicture m_hasReadyPicture;
    Rect m_canvasRect; // of the scene being built: a picture held ahead is taken once it shows
    unsigned m_vertexBuffer = 0, m_indexBuffer = 0;
    unsigned m_white = 0;
    Target m_outgoing, m_capture, m_keptTarget;

    // The picture kept between frames, and what it shows.
    struct KeptFrame {
        bool valid = false;
        const Node* root = nullptr;
        std::uint64_t serial = 0;
        int x = 0, y = 0, width = 0, height = 0; // where in the framebuffer
        int surfaceWidth = 0, surfaceHeight = 0;
        Size canvas;
        std::vector<QuadPrint> quads;
    };
    FrameKeeping m_keeping = FrameKeeping::None;
    KeptFrame m_kept;
    std::vector<QuadPrint> m_prints;
    std::vector<PixelBox> m_boxes;
    const PixelBox* m_area = nullptr; // drawBatches draws only inside it
    bool m_capturing = false;
    bool m_atlasRestarted = false; // since the kept picture was drawn
    // Where the picture goes in the framebuffer drawn into (the whole of an offscreen target).
    int m_originX = 0, m_originY = 0;
    int m_surfaceWidth = 0, m_surfaceHeight = 0; // of a boxed drawStage, 0 otherwise
    int m_maxTexture = 2048;

    AtlasBook::Config m_atlasConfig;
    std::vector<std::unique_ptr<ScreenAtlas>> m_screens;
    ScreenAtlas* m_active = nullptr; // the screen drawScene is drawing
    std::map<int, unsigned> m_pageTextures;
    std::unique_ptr<ImageLoader> m_loader;
    std::uint64_t m_assetGeneration = 0;
    bool m_overflow = false;
    bool m_warnedFull = false;
    float m_labelScale = 0.0f;
    unsigned m_boundTexture = 0;

    DrawList m_list, m_everything;
    BatchedFrame m_frame, m_extra;
    std::vector<AtlasBook::Request> m_requests;
    Stats m_stats;
};

} // namespace vk
