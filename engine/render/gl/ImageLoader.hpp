#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/render/gl/ImageData.hpp"
#include "engine/scene/ImageId.hpp"
#include "engine/scene/Label.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vk {

class FontFace;

// Decodes pictures and rasterises label text away from the drawing thread, so that a new
// screen's images are ready by its first frame while the old screen (or the first half of a
// fade) is still on show. Work comes in groups, one per screen plan, and the drawing thread
// collects what is done between frames, or waits for a group it is about to draw.
// Everything a job needs travels with it (the file's bytes, a copy of the text): workers
// touch no node and no asset cache. With no worker threads the jobs run when submitted.
class ImageLoader {
public:
    struct Job {
        std::uint64_t group = 0;
        ImageId id = 0;
        int padding = 0;                 // edge pixels repeated around the result
        std::size_t order = 0;           // its place in the screen's drawing order
        std::vector<std::uint8_t> bytes; // a picture: its PNG file
        const FontFace* face = nullptr;  // a label: its font (outlives the job), text and box
        std::string text;
        Label::Style style;
        Size box;
        float scale = 1.0f;
    };
    struct Done {
        std::uint64_t group = 0;
        ImageId id = 0;
        std::size_t order = 0;
        std::optional<AtlasImage> image; // none: the picture did not decode
    };

    // The number of worker threads this build and machine use (0 where there are none).
    static int defaultThreads();
    explicit ImageLoader(int threads = defaultThreads());
    ~ImageLoader(); // unfinished jobs are dropped; running ones end first
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    void submit(Job job);
    // One finished job, without waiting; false when none is ready.
    bool takeDone(Done& out);
    // Returns once no job of the group is queued or running (its results wait in takeDone).
    void waitFor(std::uint64_t group);
    int threads() const { return int(m_workers.size()); }

    // What a job makes: the picture decoded, or the text rasterised, ready for a page.
    static std::optional<AtlasImage> run(const Job& job);

private:
    void work();
    void finish(const Job& job, std::optional<AtlasImage> image);

    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<Job> m_queue;
    std::deque<Done> m_done;
    std::map<std::uint64_t, int> m_open; // by group: jobs queued or running
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

} // namespace vk
