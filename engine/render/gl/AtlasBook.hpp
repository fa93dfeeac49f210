#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vk {

// Where every picture and text image of the frame sits: images are packed into big square
// pages so that a screen needs few texture switches. Pure bookkeeping, no GL: the renderer
// uploads pixels where the book says, and the benchmark runs the same packing headless.
//
// Images are kept in two groups with pages of their own, pictures and labels, so that a
// screen full of changing text never pushes the pictures out. When a group has used all its
// pages, placing fails; the caller resets that group and places what the frame needs again.
enum class AtlasGroup : std::uint8_t { Pictures, Labels };

struct AtlasRegion {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;       // the image's pixels in the page (origin top-left)
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // the same, in texture coordinates
};

struct AtlasPage {
    int id = 0;
    int width = 0, height = 0;
    AtlasGroup group = AtlasGroup::Pictures;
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

private:
    struct Span {
        int x, y, w; // the free area above this span starts at height y
    };
    std::vector<Span> m_spans;
    int m_width, m_height;
    int m_used = 0;
};

class AtlasBook {
public:
    struct Config {
        int pageSize = 2048;
        int padding = 2;         // border around each image, filled with its edge pixels
        int maxPicturePages = 8; // per group; a single-image page counts as one
        int maxLabelPages = 2;
    };

    explicit AtlasBook(Config config);
    AtlasBook() : AtlasBook(Config{}) {}

    const Config& config() const { return m_config; }
    const AtlasRegion* find(const std::string& key) const;
    // Places a w by h image; nothing when its group has no room left (or the size is bad).
    // Images larger than a page get a page of their own, with no padding.
    std::optional<AtlasRegion> place(const std::string& key, int w, int h, AtlasGroup group);
    // Forgets every image and page of the group; their page ids are retired for good.
    void reset(AtlasGroup group);
    void clear();

    const std::vector<AtlasPage>& pages() const { return m_pages; }
    const AtlasPage* page(int id) const;
    // Page ids dropped by reset() since the last call, for the renderer to free.
    std::vector<int> takeRetiredPages();
    int pageCount(AtlasGroup group) const;

private:
    struct Slot {
        AtlasPage page;
        std::optional<SkylinePacker> packer; // none for a single-image page
    };
    int limit(AtlasGroup group) const;

    Config m_config;
    std::vector<Slot> m_slots;
    std::vector<AtlasPage> m_pages; // mirrors m_slots
    std::map<std::string, AtlasRegion> m_regions;
    std::map<std::string, AtlasGroup> m_groups;
    std::vector<int> m_retired;
    int m_nextId = 1;
};

} // namespace vk
