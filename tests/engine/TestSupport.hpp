#pragma once

#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/Presenter.hpp"
#include "engine/scene/Stage.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vk::test {

// A folder of its own under the system's temp dir, removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("vantorik-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// Writes the start of a PNG (signature and header chunk): enough for sizes to be read.
inline void writePngHeader(const std::string& file, std::uint32_t w, std::uint32_t h) {
    const std::uint8_t head[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(head), 8);
    const std::uint8_t ihdr[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    out.write(reinterpret_cast<const char*>(ihdr), 8);
    for (std::uint32_t v : {w, h}) {
        const std::uint8_t be[4] = {std::uint8_t(v >> 24), std::uint8_t(v >> 16),
                                    std::uint8_t(v >> 8), std::uint8_t(v)};
        out.write(reinterpret_cast<const char*>(be), 4);
    }
    const std::uint8_t rest[9] = {8, 6, 0, 0, 0, 0, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(rest), 9);
}

// A stage with its own asset folder holding a few pictures of known sizes.
struct StageFixture {
    TempDir dir;
    Stage stage;
    StageFixture() {
        Log::setEcho(false);
        writePngHeader(dir.file("box100x50.png"), 100, 50);
        writePngHeader(dir.file("box40x40.png"), 40, 40);
        Assets::setRoot(dir.path.string());
        stage.setFrameSize({768, 1024});
        stage.setDesignResolution({768, 1024});
    }
    ~StageFixture() { Log::setEcho(true); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            stage.frame(dt);
    }
    // A touch at a canvas point (the fixture's frame equals the canvas).
    void touch(TouchPhase phase, Vec2 p, int id = 0) {
        stage.queueTouch({phase, id, stage.canvasToView(p)});
        stage.dispatchInput();
    }
};

// A presenter that counts what the frame policy asks of it.
struct CountingPresenter : Presenter {
    bool shown = true; // what visible() answers
    bool ready = true; // what prepare() answers
    int prepared = 0, presented = 0;
    bool visible() const override { return shown; }
    bool prepare(const Stage&) override {
        ++prepared;
        return ready;
    }
    void present(const Stage&) override { ++presented; }
};

} // namespace vk::test
