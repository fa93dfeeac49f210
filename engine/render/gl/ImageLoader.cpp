/*
 * Runs image jobs on worker threads, or inside submit when there are none, and hands the results
 * back through a queue. A job is counted under its group on submission, run with the lock
 * released, then stored by finish, which lowers the count that waitFor watches. One mutex guards
 * both queues, the counts and the stop flag.
 */
#include "engine/render/gl/ImageLoader.hpp"

#include "engine/render/gl/TextRaster.hpp"

#include <algorithm>

namespace vk {

int ImageLoader::defaultThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0; // a browser build without threads decodes on its one thread
#else
    // A few are plenty: a screen holds tens of pictures, and the game runs on the main thread.
    const int cores = int(std::thread::hardware_concurrency());
    // Leaves a core for the main thread: 4 cores give 3 workers, and an unknown count, reported as
    // 0, is clamped from -1 to 1.
    return std::clamp(cores - 1, 1, 4);
#endif
}

ImageLoader::ImageLoader(int threads) {
    for (int i = 0; i < threads; ++i)
        m_workers.emplace_back([this] { work(); });
}

ImageLoader::~ImageLoader() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so a worker that has just tested the flag and is about to sleep
        // cannot miss the wake-up.
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers)
        t.join();
}

std::optional<AtlasImage> ImageLoader::run(const Job& job) {
    if (job.face) {
        const ImageData text = rasteriseText(*job.face, job.text, job.style, job.box, job.scale);
        if (text.empty()) return std::nullopt;
        return prepareForAtlas(text, job.padding);
    }
    return decodeForAtlas(job.bytes.data(), job.bytes.size(), job.padding);
}

void ImageLoader::submit(Job job) {
    if (m_workers.empty()) {
        {
            std::lock_guard lock(m_mutex);
            ++m_open[job.group];
        }
        // The lock is released by now, since finish takes the same non-recursive mutex.
        finish(job, run(job));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        ++m_open[job.group];
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void ImageLoader::finish(const Job& job, std::optional<AtlasImage> image) {
    {
        std::lock_guard lock(m_mutex);
        m_done.push_back({job.group, job.id, job.order, std::move(image)});
        // The entry goes at zero because waitFor tests for absence; a group with no jobs therefore
        // returns at once.
        if (auto it = m_open.find(job.group); it != m_open.end() && --it->second <= 0)
            m_open.erase(it);
    }
    m_idle.notify_all();
}

void ImageLoader::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        auto image = run(job);
        job.bytes = {};
        finish(job, std::move(image));
    }
}

bool ImageLoader::takeDone(Done& out) {
    std::lock_guard lock(m_mutex);
    if (m_done.empty()) return false;
    out = std::move(m_done.front());
    m_done.pop_front();
    return true;
}

void ImageLoader::waitFor(std::uint64_t group) {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [&] { return m_open.find(group) == m_open.end(); });
}

} // namespace vk
