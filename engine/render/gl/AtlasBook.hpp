#pragma once

#include "engine/scene/ImageId.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vk {

// Where the pictures and text images of one screen sit: packed together into big pages so
// that a screen needs few texture switches. Pure bookkeeping, no GL: the renderer uploads
// pixels where the book says, and the benchmark runs the same packing headless.
//
// A screen's images are planned at once (placeAll), in drawing order, and each page opened
// for them is cut down to what it holds, so a screen costs the memory of its own images and
// little more. Images that come later (a label whose text changed) go into the room left, or
// onto smaller pages of their own. When the book has used all its pages, placing fails; the
// caller starts the book afresh with what the frame needs.
struct AtlasRegion {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;       // the image's pixels in the page (origin top-left)
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // the same, in texture coordinates
    // The part of the whole picture the region holds, as fractions of it (v downwards):
    // pictures are kept without their transparent margins.
    float cropU0 = 0, cropV0 = 0, cropU1 = 1, cropV1 = 1;
};

struct AtlasPage {
    int id = 0; // unique in the process, across books
    int width = 0, height = 0;
    bool single = false; // one image too large to share a page
};

// Skyline packing of rectangles into one fixed-size area, placing each rectangle as high
// (then as far left) as it goes. Good for the mixed sizes of game pictures, and incremental.
class SkylinePacker {
public:
    SkylinePacker(int width, int height);
    // The top-left corner for a w by h rectangle, or nothing when it does not fit.
    std::optional<std::pair<int, int>> insert(int w, int h);
    int usedArea() const { return m_used; }
    // The right and bottom edges of everything placed so far.
    int usedWidth() const { return m_right; }
    int usedHeight() const { return m_bottom; }
    // Cuts the area down (never below what is used): later rectangles must fit inside.
    void shrink(int width, int height);

private:
    struct Span {
        int x, y, w; // the free area above this span starts at height y
    };
    std::vector<Span> m_spans;
    int m_width, m_height;
    int m_used = 0;
    int m_right = 0, m_bottom = 0;
};

class AtlasBook {
public:
    struct Config {
        int pageSize = 2048;
        int padding = 2;          // border around each image, filled with its edge pixels
        int maxPages = 8;         // a single-image page counts as one
        int roomToGrow = 256;     // rows kept free under a planned screen's last page
        int laterPageSize = 1024; // pages opened for images that come after the plan
    };
    struct Request {
        ImageId id = 0;
        int width = 0, height = 0;
        float crop[4] = {0, 0, 1, 1}; // copied into the region: see AtlasRegion
    };

    explicit AtlasBook(Config config);
    AtlasBook() : AtlasBook(Config{}) {}

    const Config& config() const { return m_config; }
    const AtlasRegion* find(ImageId id) const {
        return id < m_slotOf.size() && m_slotOf[id] >= 0 ? &m_regions[std::size_t(m_slotOf[id])]
                                                         : nullptr;
    }
    // Plans images at once, in the order given (drawing order): each goes onto the first page
    // opened here with room for it, and every page opened here is then cut down to what it
    // holds. Images already placed, repeated or of a bad size are passed over. False when
    // they did not all fit within maxPages (those that fit stay placed).
    bool placeAll(std::span<const Request> images);
    // One image after the plan: into the room left on a page, else onto a new page of
    // laterPageSize (larger when the image needs it). Images larger than a page get a page of
    // their own. Nothing when maxPages are used (or the size is bad).
    std::optional<AtlasRegion> place(ImageId id, int w, int h);
    std::optional<AtlasRegion> place(const Request& image);
    // An image that is a texture of its own as it stands (uncropped, no border): a single
    // page of its size. Nothing when maxPages are used (or the size is bad).
    std::optional<AtlasRegion> placeWhole(ImageId id, int w, int h);
    // Forgets every image and page; the page ids are retired for good.
    void clear();

    const std::vector<AtlasPage>& pages() const { return m_pages; }
    const AtlasPage* page(int id) const;
    int pageCount() const { return int(m_pages.size()); }
    // Images placed, in the order they were placed.
    const std::vector<AtlasRegion>& regions() const { return m_regions; }
    // Page ids dropped by clear() since the last call, for the renderer to free.
    std::vector<int> takeRetiredPages();

private:
    struct Slot {
        AtlasPage page;
        std::optional<SkylinePacker> packer; // none for a single-image page
    };
    static bool sizeIsBad(int w, int h) { return w <= 0 || h <= 0 || w > 16384 || h > 16384; }
    std::optional<AtlasRegion> placeOn(Slot& slot, const Request& image);
    std::optional<AtlasRegion> placeSingle(const Request& image);
    Slot* openPage(int width, int height, bool single);
    const AtlasRegion& record(const Request& image, const AtlasPage& page, int x, int y);
    void trim(Slot& slot, int extraRows);

    Config m_config;
    std::vector<Slot> m_slots;
    std::vector<AtlasPage> m_pages; // mirrors m_slots
    std::vector<AtlasRegion> m_regions;
    std::vector<int> m_slotOf; // by image id: index into m_regions, -1 for none
    std::vector<int> m_retired;
};

} // namespace vk
