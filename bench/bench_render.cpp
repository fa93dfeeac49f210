// The CPU side of drawing a frame, without the GL driver: the frame's update, the draw list
// built from the tree, and the batching into draw calls over the same atlas packing the GL
// renderer does. The draw-call counter is what the GPU would be asked for per frame. Also what
// a picture's decode costs, and what refusing one too large to decode costs.
#include "engine/assets/Assets.hpp"
#include "engine/render/gl/Batcher.hpp"
#include "engine/render/gl/ImageData.hpp"
#include "engine/scene/DrawList.hpp"
#include "platform/driver/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

namespace {
vk::HeadlessPlatform::Options phone() {
    vk::HeadlessPlatform::Options o;
    o.seed = 1;
    o.echoLog = false;
    o.frame = {1080, 2340};
    return o;
}

// The screen after `seconds` from launch, optionally with the menu's settings panel open.
void frameOf(benchmark::State& state, double seconds, bool openPanel, bool updateTree) {
    vk::HeadlessPlatform platform(phone());
    platform.launch();
    platform.wait(seconds);
    if (openPanel) platform.tap({70, 960});
    const vk::Size frame = platform.stage().frameSize();
    vk::AtlasPlanner atlas({}, vk::labelPixelScale(frame.width, frame.height));
    atlas.plan(*platform.stage().runningScene()); // as the renderer does before a first frame
    const vk::RegionLookup lookup = [&atlas](const vk::Quad& q) { return atlas.lookup(q); };
    vk::DrawList list;
    vk::BatchedFrame batched;
    for (auto _ : state) {
        if (updateTree) platform.stepFrame();
        list.build(*platform.stage().runningScene());
        vk::batchDrawList(list, lookup, batched);
        benchmark::DoNotOptimize(batched.vertices.data());
    }
    state.counters["quads"] = double(batched.quadCount());
    state.counters["draw_calls"] = double(batched.batches.size());
    state.counters["atlas_pages"] = double(atlas.book().pages().size());
}

void BM_TitleFrame(benchmark::State& state) {
    frameOf(state, 1.0, false, true);
}
void BM_MenuFrame(benchmark::State& state) {
    frameOf(state, 5.0, true, true);
}
// Only the drawing half: draw list and batches of a menu that stands still.
void BM_MenuDrawOnly(benchmark::State& state) {
    frameOf(state, 5.0, true, false);
}

// A picture decoded for the atlas, against one whose header says 16384 by 16384 pixels:
// refused from its header, it should cost next to nothing (a decode would take seconds).
void BM_DecodeTitleBackground(benchmark::State& state) {
    vk::HeadlessPlatform platform(phone()); // finds the packaged assets
    const auto bytes = vk::Assets::readFile("MS_BG.png");
    if (!bytes) return state.SkipWithError("no MS_BG.png");
    for (auto _ : state)
        benchmark::DoNotOptimize(vk::decodeForAtlas(bytes->data(), bytes->size(), 1));
}
void BM_RefuseHugePicture(benchmark::State& state) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0,
                                     13,   'I', 'H', 'D', 'R',  0,    0,    0x40, 0, 0, 0,
                                     0x40, 0,   1,   0,   0,    0,    0,    0,    0, 0, 0};
    png.resize(png.size() + (1 << 18)); // and the size of its compressed pixels
    for (auto _ : state)
        benchmark::DoNotOptimize(vk::decodeForAtlas(png.data(), png.size(), 1));
}

BENCHMARK(BM_DecodeTitleBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseHugePicture);
BENCHMARK(BM_TitleFrame)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_MenuFrame)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_MenuDrawOnly)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
