/*
 * Packs rectangles into pages and records where each landed, in pixels and in texture coordinates.
 * A request goes through placeOn to a page's packer, or through placeSingle to a page that has
 * none, and both end in record, which makes the image findable by its id. Padding is added to the
 * size before packing and to the corner afterwards, so a region leaves its border out. Slots and
 * pages are parallel lists, so whatever changes a page must change both.
 */
#include "engine/render/gl/AtlasBook.hpp"

#include <algorithm>
#include <climits>
#include <utility>

namespace vk {

SkylinePacker::SkylinePacker(int width, int height) : m_width(width), m_height(height) {
    m_spans.push_back({0, 0, width});
}

// Tries the left edge of each span as the rectangle's left edge and keeps the place where its
// bottom ends highest. The spans run from left to right without gaps over the whole width, and the
// steps after the search restore that.
std::optional<std::pair<int, int>> SkylinePacker::insert(int w, int h) {
    if (w <= 0 || h <= 0 || w > m_width || h > m_height) return std::nullopt;
    std::size_t best = m_spans.size();
    int bestX = 0, bestY = 0, bestBottom = INT_MAX;
    for (std::size_t i = 0; i < m_spans.size(); ++i) {
        const int x = m_spans[i].x;
        // Spans are in order of x, so once one starts too far right the later ones do too.
        if (x + w > m_width) break;
        // The rectangle rests on the highest span it covers.
        int y = 0;
        for (std::size_t j = i; j < m_spans.size() && m_spans[j].x < x + w; ++j)
            y = std::max(y, m_spans[j].y);
        if (y + h > m_height) continue;
        // Strictly less, so that of equal places the leftmost wins.
        if (y + h < bestBottom) {
            best = i;
            bestX = x;
            bestY = y;
            bestBottom = y + h;
        }
    }
    if (best == m_spans.size()) return std::nullopt;

    // On an empty area 100 wide, a 30 by 20 rectangle adds the span {0, 20, 30}, and the old {0,
    // 0, 100} is cut below to {30, 0, 70}.
    m_spans.insert(m_spans.begin() + long(best), Span{bestX, bestY + h, w});
    // Spans under the new one shrink from the left or go.
    for (std::size_t j = best + 1; j < m_spans.size();) {
        Span& s = m_spans[j];
        if (s.x >= bestX + w) break;
        const int cut = bestX + w - s.x;
        s.x += cut;
        s.w -= cut;
        if (s.w <= 0)
            m_spans.erase(m_spans.begin() + long(j));
        else
            break;
    }
    // Neighbours at one height become one span. j stays put after a merge, because the next span
    // may be level as well.
    for (std::size_t j = 0; j + 1 < m_spans.size();) {
        if (m_spans[j].y == m_spans[j + 1].y) {
            m_spans[j].w += m_spans[j + 1].w;
            m_spans.erase(m_spans.begin() + long(j + 1));
        } else {
            ++j;
        }
    }
    m_used += w * h;
    m_right = std::max(m_right, bestX + w);
    m_bottom = std::max(m_bottom, bestY + h);
    return std::pair{bestX, bestY};
}

void SkylinePacker::shrink(int width, int height) {
    m_width = std::clamp(width, m_right, m_width);
    m_height = std::clamp(height, m_bottom, m_height);
    // Spans wholly past the new edge go and the last one is clipped, so the spans again end
    // exactly at the width.
    std::erase_if(m_spans, [this](const Span& s) { return s.x >= m_width; });
    if (!m_spans.empty()) {
        Span& last = m_spans.back();
        last.w = std::min(last.w, m_width - last.x);
    }
}

namespace {
// Page ids go on counting across every book, so that the renderer can keep one table of
// textures for the books of all the screens in view.
int g_nextPageId = 1;

// For a v of 0 or more: 65 in steps of 64 gives 128, while 64 stays 64.
int roundUp(int v, int step) {
    return (v + step - 1) / step * step;
}
} // namespace

AtlasBook::AtlasBook(Config config) : m_config(config) {}

const AtlasPage* AtlasBook::page(int id) const {
    for (const AtlasPage& p : m_pages)
        if (p.id == id) return &p;
    return nullptr;
}

// The returned reference points into m_regions and holds only until the next image is recorded,
// which may move the vector; the callers copy it at once.
const AtlasRegion& AtlasBook::record(const Request& image, const AtlasPage& page, int x, int y) {
    AtlasRegion r;
    r.page = page.id;
    r.x = x, r.y = y, r.w = image.width, r.h = image.height;
    r.u0 = float(x) / float(page.width);
    r.v0 = float(y) / float(page.height);
    r.u1 = float(x + r.w) / float(page.width);
    r.v1 = float(y + r.h) / float(page.height);
    r.cropU0 = image.crop[0], r.cropV0 = image.crop[1];
    r.cropU1 = image.crop[2], r.cropV1 = image.crop[3];
    // The table grows to the highest id seen, and ids skipped on the way get -1, which find reads
    // as not placed.
    if (m_slotOf.size() <= image.id) m_slotOf.resize(std::size_t(image.id) + 1, -1);
    m_slotOf[image.id] = int(m_regions.size());
    m_regions.push_back(r);
    return m_regions.back();
}

// The returned pointer is good only until another page is opened, since m_slots may then move its
// elements.
AtlasBook::Slot* AtlasBook::openPage(int width, int height, bool single) {
    if (pageCount() >= m_config.maxPages) return nullptr;
    Slot slot{{g_nextPageId++, width, height, single}, std::nullopt};
    if (!single) slot.packer.emplace(width, height);
    m_slots.push_back(std::move(slot));
    m_pages.push_back(m_slots.back().page);
    return &m_slots.back();
}

std::optional<AtlasRegion> AtlasBook::placeOn(Slot& slot, const Request& image) {
    if (!slot.packer) return std::nullopt;
    const int pad = m_config.padding;
    const auto at = slot.packer->insert(image.width + 2 * pad, image.height + 2 * pad);
    if (!at) return std::nullopt;
    return record(image, slot.page, at->first + pad, at->second + pad);
}

std::optional<AtlasRegion> AtlasBook::placeSingle(const Request& image) {
    const int pad = m_config.padding;
    Slot* slot = openPage(image.width + 2 * pad, image.height + 2 * pad, true);
    if (!slot) return std::nullopt;
    return record(image, slot->page, pad, pad);
}

bool AtlasBook::placeAll(std::span<const Request> images) {
    const int pad = m_config.padding, size = m_config.pageSize;
    const std::size_t firstNew = m_slots.size();
    bool all = true;
    for (const Request& r : images) {
        // find also catches an id repeated within this list, as its first copy is recorded by
        // then. Images passed over here do not make the result false.
        if (r.id == 0 || find(r.id) || sizeIsBad(r.width, r.height)) continue;
        if (r.width + 2 * pad > size || r.height + 2 * pad > size) {
            // The placing stands to the left of && so that it is still tried after an earlier
            // failure.
            all = placeSingle(r).has_value() && all;
            continue;
        }
        bool placed = false;
        for (std::size_t i = firstNew; i < m_slots.size() && !placed; ++i)
            placed = placeOn(m_slots[i], r).has_value();
        if (!placed) {
            Slot* slot = openPage(size, size, false);
            placed = slot && placeOn(*slot, r).has_value();
        }
        all = all && placed;
    }
    // Cut every new page down to its contents; the last keeps some rows for later images.
    std::size_t last = m_slots.size();
    // Looks for the last shared page, since single pages have no packer to trim; if there is none,
    // last stays past the end and matches nothing.
    for (std::size_t i = firstNew; i < m_slots.size(); ++i)
        if (m_slots[i].packer) last = i;
    for (std::size_t i = firstNew; i < m_slots.size(); ++i)
        if (m_slots[i].packer) trim(m_slots[i], i == last ? m_config.roomToGrow : 0);
    return all;
}

// Pixel positions stay as they are, but texture coordinates are fractions of the page size and
// must be worked out again. Only pages opened by the running placeAll come here, so regions handed
// out earlier for other pages remain right. With 500 rows used and 256 extra, the height becomes
// 768; without the extra, 512.
void AtlasBook::trim(Slot& slot, int extraRows) {
    SkylinePacker& packer = *slot.packer;
    const int size = m_config.pageSize;
    const int w = std::min(size, roundUp(std::max(1, packer.usedWidth()), 64));
    const int h = std::min(size, roundUp(std::max(1, packer.usedHeight()) + extraRows, 64));
    if (w == slot.page.width && h == slot.page.height) return;
    packer.shrink(w, h);
    slot.page.width = w;
    slot.page.height = h;
    for (AtlasPage& p : m_pages)
        if (p.id == slot.page.id) p = slot.page;
    for (AtlasRegion& r : m_regions) {
        if (r.page != slot.page.id) continue;
        r.u0 = float(r.x) / float(w);
        r.v0 = float(r.y) / float(h);
        r.u1 = float(r.x + r.w) / float(w);
        r.v1 = float(r.y + r.h) / float(h);
    }
}

std::optional<AtlasRegion> AtlasBook::place(ImageId id, int w, int h) {
    Request r;
    r.id = id, r.width = w, r.height = h;
    return place(r);
}

std::optional<AtlasRegion> AtlasBook::place(const Request& image) {
    if (const AtlasRegion* known = find(image.id)) return *known;
    if (image.id == 0 || sizeIsBad(image.width, image.height)) return std::nullopt;
    const int pad = m_config.padding, size = m_config.pageSize;
    const int w = image.width + 2 * pad, h = image.height + 2 * pad;
    if (w > size || h > size) return placeSingle(image);
    for (Slot& slot : m_slots)
        if (auto r = placeOn(slot, image)) return r;
    // With the default sizes, an image 1100 wide needs 1104 with its padding, so the page is 1152
    // square instead of 1024. The cap at the page size still leaves room, as larger images were
    // sent to placeSingle above.
    const int side = std::min(size, roundUp(std::max({m_config.laterPageSize, w, h}), 64));
    Slot* slot = openPage(side, side, false);
    if (!slot) return std::nullopt;
    return placeOn(*slot, image);
}

std::optional<AtlasRegion> AtlasBook::placeWhole(ImageId id, int w, int h) {
    if (const AtlasRegion* known = find(id)) return *known;
    if (id == 0 || sizeIsBad(w, h)) return std::nullopt;
    // The page has exactly the image's size and the corner is 0, 0, so the texture coordinates run
    // from 0 to 1. The configured page size does not limit it.
    Slot* slot = openPage(w, h, true);
    if (!slot) return std::nullopt;
    Request image;
    image.id = id, image.width = w, image.height = h;
    return record(image, slot->page, 0, 0);
}

void AtlasBook::clear() {
    for (const Slot& s : m_slots)
        m_retired.push_back(s.page.id);
    m_slots.clear();
    m_pages.clear();
    m_regions.clear();
    // These indices point into m_regions, which is now empty, so each must go back to -1 before
    // find is used again.
    std::fill(m_slotOf.begin(), m_slotOf.end(), -1);
}

std::vector<int> AtlasBook::takeRetiredPages() {
    std::vector<int> out;
    // The swap leaves m_retired empty, so each id is handed over once.
    out.swap(m_retired);
    return out;
}

} // namespace vk
