// One frame of the activity menu on the headless stage: the frame's update (input, actions,
// scheduled calls, the scroll list) and the draw list built from the tree.
#include "engine/input/Keys.hpp"
#include "engine/scene/DrawList.hpp"
#include "engine/scene/ScreenCatalog.hpp"
#include "platform/driver/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>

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

// A frame of the busiest screen for the keys while their ring shows: the memory game's 24
// cards, the focus found again among them and the ring put round it every frame; with
// scanning on (a step every 250 ms), so that the focus also steps; and, to compare, the
// same screen untouched by keys (-1).
void BM_FocusRingFrame(benchmark::State& state) {
    vk::HeadlessPlatform::Options o = quiet();
    o.scanMillis = std::max(0, int(state.range(0)));
    vk::HeadlessPlatform platform(o);
    platform.launch();
    platform.wait(5.0);
    platform.stage().replaceScene(vk::ScreenCatalog::find("PlayArea_7")->createScene());
    platform.wait(1.0);
    if (state.range(0) >= 0) platform.keyPressed(vk::kKeyTab);
    for (auto _ : state) {
        platform.stepFrame();
        benchmark::DoNotOptimize(platform.stage().focus().focused());
    }
    state.counters["ring"] = platform.stage().focus().ringShown() ? 1 : 0;
}
BENCHMARK(BM_FocusRingFrame)->Arg(-1)->Arg(0)->Arg(250)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
