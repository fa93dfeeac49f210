// Every screen of the screen table, played on the headless stage and drawn by the GL renderer
// into an offscreen target of the device frame (SDL's offscreen driver; Mesa's software GL
// here). For each screen:
//
// The renderer's very first frame (the menu the stage shows, its pictures decoded, packed and
// sent to the GPU, the shaders' first use) is measured on its own first: in the game that is
// the title's first picture, drawn before any screen change.
//
//   change ms    the longest frame while the screen comes in through the game's 0.5 s fade,
//   shown ms     and the first frame that shows it: its pictures decode during the fade
//   held         changed to at once (no transition): the frames the last picture stays up
//   inst ms      while the pictures decode, and the first frame drawn then
//   update us    the frame's game step (input, actions, calls, particles), median of frames
//   draw us      draw list, atlas lookups, batches and the GL calls, main thread, median
//   max us       the longest frame of update and draw together
//   calls        draw calls, against the atlas pages they use and the clip rectangles (scroll
//   pages clips  lists) in view: a call per page and per clip, whatever the drawing order
//   allocs       heap allocations per frame
//
// all with the two celebration bursts of the game (the sparkle and the confetti) kept running
// on the screen. Then each screen again on a first launch, drawn onto a kept picture as the
// players draw: the share of the picture a frame draws afresh (median and most) while only the
// screen's own animations run (its hint hand), and with the two bursts on it. Last, the
// longest frame of any screen change against a 60 Hz frame. CPU times are the main thread's own
// (CLOCK_THREAD_CPUTIME_ID): the software GL rasterises on threads of its own, as a phone's GPU
// would.
//
//   bench_screens [--frame WxH] [--frames N] [--json FILE]
#include "engine/fx/ParticleSystem.hpp"
#include "engine/render/gl/GlApi.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "engine/render/gl/OffscreenTarget.hpp"
#include "engine/scene/ScreenCatalog.hpp"
#include "platform/desktop/GlSurface.hpp"
#include "platform/driver/CommandLine.hpp"
#include "platform/driver/HeadlessPlatform.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {
std::atomic<long> g_allocations{0};
} // namespace

// Every heap allocation of the process is counted.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Row {
    std::string screen;
    double changeMs = 0, firstShownMs = 0;
    double updateUs = 0, drawUs = 0, maxUs = 0;
    int calls = 0, pages = 0, clips = 0, quads = 0;
    double allocations = 0;
    double pixelsHeldMb = 0;
    int heldFrames = 0;   // instant change: frames the last picture stayed up
    double instantMs = 0; // and the main thread's time for the first frame drawn
    // Kept picture: the share of it drawn afresh per frame (median, most) while the screen's
    // own animations run, and with the bursts on it too.
    double keptShare = 0, keptMost = 0, burstShare = 0, burstMost = 0;
};

bool title(const Row& row) {
    return row.screen == "MainScreen"; // moves on to the menu after 4 s
}

// The share of the picture each kept frame draws, over `frames` frames: median and most.
template <typename Step>
std::pair<double, double> keptShares(vk::GlRenderer& renderer, int frames, long picture,
                                     Step step) {
    std::vector<double> shares;
    for (int i = 0; i < frames; ++i) {
        step();
        shares.push_back(double(renderer.stats().pixelsDrawn) / double(picture));
    }
    glFinish();
    return {median(shares), *std::max_element(shares.begin(), shares.end())};
}

// The game's two bursts, restarted whenever they have died out.
struct Bursts {
    vk::ParticleSystem* sparkle = nullptr;
    vk::ParticleSystem* confetti = nullptr;
    void addTo(vk::Scene& scene) {
        auto small = vk::ParticleSystem::create("Tool_Completion.plist");
        small->setPosition(250, 600);
        sparkle = scene.addChild(std::move(small), 100);
        auto big = vk::ParticleSystem::create("PhaseCompleteParticle.plist");
        big->setPosition(500, 400);
        confetti = scene.addChild(std::move(big), 100);
    }
    void keepGoing() {
        for (vk::ParticleSystem* p : {sparkle, confetti})
            if (!p->isActive() && p->particleCount() == 0) p->resetSystem();
    }
};

} // namespace

int main(int argc, char** argv) {
    vk::Size frame{1080, 2340};
    int frames = 300;
    std::string json;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--frame" && !vk::CommandLine::parseFrameSize(value, frame)) return 2;
        if (arg == "--frames") frames = std::max(10, std::atoi(value.c_str()));
        if (arg == "--json") json = value;
    }
    const int w = int(frame.width), h = int(frame.height);

    vk::GlSurface::Options o;
    o.hidden = true;
    o.resizable = false;
    o.preferOffscreen = true;
    o.vsync = false;
    std::string why;
    auto surface = vk::GlSurface::create(o, why);
    if (!surface) {
        std::fprintf(stderr, "bench_screens: no GL ES 2 context (%s)\n", why.c_str());
        return 1;
    }
    vk::HeadlessPlatform::Options options;
    options.seed = 1;
    options.echoLog = false;
    options.frame = frame;
    // One stage at a time: this one goes before the fresh ones of the kept picture's rounds.
    std::optional<vk::HeadlessPlatform> first;
    first.emplace(options);
    vk::HeadlessPlatform& platform = *first;
    platform.launch();
    platform.wait(5.0); // the title screen, then the menu
    vk::Stage& stage = platform.stage();
    std::vector<Row> rows;
    {
        vk::GlRenderer renderer;
        // A framebuffer of the device frame to draw into, as the script mode's shots do.
        vk::OffscreenTarget target(w, h);
        target.bind();
        {
            const double start = threadSeconds();
            renderer.drawStage(stage, w, h);
            const double ms = (threadSeconds() - start) * 1000;
            glFinish();
            std::printf("the renderer's first frame (the menu): %.1f ms of the main thread\n", ms);
        }
        for (const vk::ScreenCatalog::Entry& entry : vk::ScreenCatalog::all()) {
            Row row;
            row.screen = entry.className;
            // In through the fade the game uses; every frame drawn, as the player does.
            stage.replaceScene(entry.createScene(), vk::TransitionKind::Fade, 0.5f);
            stage.applyFrameBoundary();
            bool shown = false;
            while (stage.inTransition()) {
                const auto t = stage.transition();
                const bool incomingShows = t && t->progress >= 0.5f;
                const double start = threadSeconds();
                platform.stepFrame();
                renderer.drawStage(stage, w, h);
                const double ms = (threadSeconds() - start) * 1000;
                glFinish(); // the software GL's own rasterising is not the frame's
                row.changeMs = std::max(row.changeMs, ms);
                if (incomingShows && !shown) row.firstShownMs = ms;
                shown = shown || incomingShows;
            }
            // The screen's own entrance settles. The title moves on to the menu after 4 s:
            // its frames are measured before that.
            const bool title = row.screen == "MainScreen";
            platform.wait(title ? 1.0 : 2.0);
            const int measured = title ? std::min(frames, 90) : frames;
            Bursts bursts;
            bursts.addTo(*stage.runningScene());
            for (int i = 0; i < 30; ++i) { // the bursts' picture loaded, the lists grown
                bursts.keepGoing();
                platform.stepFrame();
                renderer.drawStage(stage, w, h);
            }
            glFinish();
            std::vector<double> update, draw;
            long allocations = 0;
            for (int i = 0; i < measured; ++i) {
                bursts.keepGoing();
                const long before = g_allocations.load();
                const double t0 = threadSeconds();
                platform.stepFrame();
                const double t1 = threadSeconds();
                renderer.drawStage(stage, w, h);
                const double t2 = threadSeconds();
                allocations += g_allocations.load() - before;
                update.push_back((t1 - t0) * 1e6);
                draw.push_back((t2 - t1) * 1e6);
                row.maxUs = std::max(row.maxUs, (t2 - t0) * 1e6);
                if (i % 30 == 0) glFinish(); // keep the software GL from queueing up
            }
            glFinish();
            row.updateUs = median(update);
            row.drawUs = median(draw);
            row.calls = renderer.stats().drawCalls;
            row.pages = renderer.stats().pages;
            row.clips = renderer.stats().clips;
            row.quads = renderer.stats().quads;
            row.allocations = double(allocations) / measured;
            row.pixelsHeldMb = double(renderer.pixelsHeld()) * 4 / 1e6;
            rows.push_back(row);
        }
        // Changed to at once, without a transition, as the title and the popups are: the
        // player keeps the last picture up until the new screen's pictures are ready.
        for (Row& row : rows) {
            stage.replaceScene(vk::ScreenCatalog::find(row.screen)->createScene());
            platform.stepFrame();
            for (;;) {
                const double start = threadSeconds();
                const bool ready = renderer.prepareStage(stage, w, h);
                if (ready || row.heldFrames >= 15) {
                    renderer.drawStage(stage, w, h);
                    row.instantMs = (threadSeconds() - start) * 1000;
                    glFinish();
                    break;
                }
                ++row.heldFrames;
                SDL_Delay(16); // the frame's rest, as the player's loop takes it
                platform.stepFrame();
            }
            platform.wait(0.5);
        }
        first.reset();
        // Drawn onto the kept picture, as the players draw: what the screen's own animations
        // (its hint hand) and the bursts cost in pixels. A fresh platform: a first launch.
        renderer.keepFrames(vk::GlRenderer::FrameKeeping::Preserved);
        target.bind();
        for (Row& row : rows) {
            vk::HeadlessPlatform fresh(options);
            fresh.launch();
            fresh.wait(5.0);
            vk::Stage& s = fresh.stage();
            s.replaceScene(vk::ScreenCatalog::find(row.screen)->createScene());
            fresh.wait(title(row) ? 1.0 : 2.0);
            const long picture = long(w) * long(h);
            auto frame = [&] {
                fresh.stepFrame();
                renderer.drawStage(s, w, h);
            };
            frame(); // the first frame of a kept picture is whole
            std::tie(row.keptShare, row.keptMost) =
                keptShares(renderer, title(row) ? 60 : 120, picture, frame);
            Bursts bursts;
            bursts.addTo(*s.runningScene());
            std::tie(row.burstShare, row.burstMost) =
                keptShares(renderer, title(row) ? 60 : 120, picture, [&] {
                    bursts.keepGoing();
                    frame();
                });
        }
        renderer.keepFrames(vk::GlRenderer::FrameKeeping::None);
    }
    std::printf("%-24s %9s %9s %7s %7s %9s %8s %8s %6s %6s %6s %6s %8s %8s\n", "screen",
                "change ms", "shown ms", "held", "inst ms", "update us", "draw us", "max us",
                "calls", "pages", "clips", "quads", "allocs", "pages MB");
    for (const Row& r : rows)
        std::printf("%-24s %9.1f %9.1f %7d %7.1f %9.1f %8.1f %8.1f %6d %6d %6d %6d %8.2f %8.1f\n",
                    r.screen.c_str(), r.changeMs, r.firstShownMs, r.heldFrames, r.instantMs,
                    r.updateUs, r.drawUs, r.maxUs, r.calls, r.pages, r.clips, r.quads,
                    r.allocations, r.pixelsHeldMb);
    std::printf("\nthe kept picture: share drawn per frame, by the screen's own animations and "
                "with the bursts\n%-24s %9s %9s %9s %9s\n",
                "screen", "median", "most", "bursts", "most");
    for (const Row& r : rows)
        std::printf("%-24s %8.1f%% %8.1f%% %8.1f%% %8.1f%%\n", r.screen.c_str(), r.keptShare * 100,
                    r.keptMost * 100, r.burstShare * 100, r.burstMost * 100);
    // The goal: no screen change, faded or at once, holds the main thread over a 60 Hz frame.
    const Row* faded = nullptr;
    const Row* atOnce = nullptr;
    for (const Row& r : rows) {
        if (!faded || r.changeMs > faded->changeMs) faded = &r;
        if (!atOnce || r.instantMs > atOnce->instantMs) atOnce = &r;
    }
    if (faded && atOnce) {
        const double longest = std::max(faded->changeMs, atOnce->instantMs);
        std::printf("longest frame of a screen change: %.1f ms through the fade (%s), %.1f ms at "
                    "once (%s); goal <= 16.7 ms: %s\n",
                    faded->changeMs, faded->screen.c_str(), atOnce->instantMs,
                    atOnce->screen.c_str(), longest <= 16.7 ? "met" : "MISSED");
    }
    if (!json.empty()) {
        std::ofstream out(json);
        out << "[\n";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            out << "  {\"screen\": \"" << r.screen << "\", \"change_ms\": " << r.changeMs
                << ", \"shown_ms\": " << r.firstShownMs << ", \"held_frames\": " << r.heldFrames
                << ", \"instant_ms\": " << r.instantMs << ", \"update_us\": " << r.updateUs
                << ", \"draw_us\": " << r.drawUs << ", \"max_us\": " << r.maxUs
                << ", \"draw_calls\": " << r.calls << ", \"pages\": " << r.pages
                << ", \"clips\": " << r.clips << ", \"quads\": " << r.quads
                << ", \"allocations_per_frame\": " << r.allocations
                << ", \"pages_mb\": " << r.pixelsHeldMb << ", \"kept_share\": " << r.keptShare
                << ", \"kept_most\": " << r.keptMost << ", \"burst_share\": " << r.burstShare
                << ", \"burst_most\": " << r.burstMost << "}" << (i + 1 < rows.size() ? "," : "")
                << "\n";
        }
        out << "]\n";
    }
    surface.reset();
    SDL_Quit();
    return 0;
}
