// One frame of the activity menu on the headless stage: the frame's update (input, actions,
// scheduled calls, the scroll list) and the draw list built from the tree.
#include "engine/render/DrawList.hpp"
#include "platform/driver/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

namespace {
vk::HeadlessPlatform::Options quiet() {
    vk::HeadlessPlatform::Options o;
    o.seed = 1;
    o.echoLog = false;
    return o;
}

void BM_MenuFrame(benchmark::State& state) {
    vk::HeadlessPlatform platform(quiet());
    platform.launch();
    platform.wait(5.0);      // title screen, then the menu with input open
    platform.tap({70, 960}); // the settings panel open: its switches and actions run too
    vk::DrawList list;
    for (auto _ : state) {
        platform.stepFrame();
        list.build(*platform.stage().runningScene());
        benchmark::DoNotOptimize(list.quads().data());
    }
    state.counters["quads"] = double(list.quads().size());
    // Runs of consecutive quads of one image, blend and clip: what a renderer without an
    // atlas would need as draw calls. bench_render and bench_screens count the real calls.
    state.counters["same_image_runs"] = double(list.batchCount());
}
BENCHMARK(BM_MenuFrame)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
