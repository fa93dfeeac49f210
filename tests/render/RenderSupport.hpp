#pragma once

#include "../engine/TestSupport.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "engine/render/gl/ImageData.hpp"
#include "platform/desktop/GlSurface.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace vk::test {

struct Rgb {
    int r, g, b;
};
inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}
inline bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kWhite{255, 255, 255};

// Writes a w by h picture whose pixels come from fn(x, y) (y from the top), RGBA.
template <class Fn> void writePicture(const std::string& file, int w, int h, Fn fn) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto [r, g, b, a] = fn(x, y);
            std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
            p[0] = std::uint8_t(r), p[1] = std::uint8_t(g), p[2] = std::uint8_t(b),
            p[3] = std::uint8_t(a);
        }
    ASSERT_TRUE(writePng(file, w, h, rgba)) << file;
}

// Pixels read back from a capture: straight RGBA rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // The pixel under a canvas point (origin bottom-left) of a canvas the size of the picture.
    Rgb at(float x, float y) const {
        const int px = std::clamp(int(x), 0, width - 1);
        const int py = std::clamp(height - 1 - int(y), 0, height - 1);
        const std::uint8_t* p = &rgba[(std::size_t(py) * width + px) * 4];
        return {p[0], p[1], p[2]};
    }
};

// One GL context for the whole test program (SDL's offscreen driver, software GL under
// CTest), and a fresh renderer and asset folder for every test. Without any GL the tests
// skip, saying why.
class GlTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        if (surface() || !whyNoGl().empty()) return;
        GlSurface::Options o;
        o.hidden = true;
        o.resizable = false;
        o.preferOffscreen = true;
        o.vsync = false;
        o.attributes = {8, 8, 8, 8, 0, 0};
        std::string why;
        surface() = GlSurface::create(o, why);
        if (!surface()) {
            whyNoGl() = why.empty() ? "no GL" : why;
            std::cerr << "renderer tests skipped: no OpenGL ES 2 context (" << whyNoGl() << ")\n";
        } else {
            std::cerr << "renderer tests on " << GlRenderer::describeContext() << " ("
                      << surface()->videoDriver() << ")\n";
        }
    }

protected:
    void SetUp() override {
        if (!surface()) GTEST_SKIP() << "no OpenGL ES 2 context: " << whyNoGl();
        Log::setEcho(false);
        Assets::setRoot(dir.path.string());
        renderer = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer->valid()) << renderer->error();
    }
    void TearDown() override {
        renderer.reset();
        Log::setEcho(true);
    }

    // Draws a tree over a 768 by 1024 canvas at one pixel per point.
    Picture draw(const Node& root, int w = 768, int h = 1024) {
        Picture p;
        p.width = w, p.height = h;
        if (auto pixels = renderer->captureTree(root, {float(w), float(h)}, w, h))
            p.rgba = std::move(*pixels);
        return p;
    }
    Picture drawStage(const Stage& stage, int w = 768, int h = 1024) {
        Picture p;
        p.width = w, p.height = h;
        if (auto pixels = renderer->capture(stage, w, h)) p.rgba = std::move(*pixels);
        return p;
    }
    void copyTestFont(const std::string& as = "Test.ttf") {
        std::filesystem::copy_file(std::string(VANTORIK_TEST_DATA) + "/render/DejaVuSans-Bold.ttf",
                                   dir.file(as));
    }

    TempDir dir;
    std::unique_ptr<GlRenderer> renderer;

private:
    // Kept to the end of the process on purpose: closing it would unload the GL driver
    // before the leak checker looks, and its lifetime allocations would show as leaks.
    static std::unique_ptr<GlSurface>& surface() {
        static auto* s = new std::unique_ptr<GlSurface>;
        return *s;
    }
    static std::string& whyNoGl() {
        static std::string why;
        return why;
    }
};

} // namespace vk::test
