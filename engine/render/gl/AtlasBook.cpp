#include "engine/render/gl/AtlasBook.hpp"

#include <algorithm>
#include <climits>

namespace vk {

SkylinePacker::SkylinePacker(int width, int height) : m_width(width), m_height(height) {
    m_spans.push_back({0, 0, width});
}

std::optional<std::pair<int, int>> SkylinePacker::insert(int w, int h) {
    if (w <= 0 || h <= 0 || w > m_width || h > m_height) return std::nullopt;
    std::size_t best = m_spans.size();
    int bestX = 0, bestY = 0, bestBottom = INT_MAX;
    for (std::size_t i = 0; i < m_spans.size(); ++i) {
        const int x = m_spans[i].x;
        if (x + w > m_width) break;
        // The rectangle rests on the highest span it covers.
        int y = 0;
        for (std::size_t j = i; j < m_spans.size() && m_spans[j].x < x + w; ++j)
            y = std::max(y, m_spans[j].y);
        if (y + h > m_height) continue;
        if (y + h < bestBottom) {
            best = i;
            bestX = x;
            bestY = y;
            bestBottom = y + h;
        }
    }
    if (best == m_spans.size()) return std::nullopt;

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
    for (std::size_t j = 0; j + 1 < m_spans.size();) {
        if (m_spans[j].y == m_spans[j + 1].y) {
            m_spans[j].w += m_spans[j + 1].w;
            m_spans.erase(m_spans.begin() + long(j + 1));
        } else {
            ++j;
        }
    }
    m_used += w * h;
    return std::pair{bestX, bestY};
}

AtlasBook::AtlasBook(Config config) : m_config(config) {}

const AtlasRegion* AtlasBook::find(const std::string& key) const {
    const auto it = m_regions.find(key);
    return it == m_regions.end() ? nullptr : &it->second;
}

int AtlasBook::limit(AtlasGroup group) const {
    return group == AtlasGroup::Pictures ? m_config.maxPicturePages : m_config.maxLabelPages;
}

int AtlasBook::pageCount(AtlasGroup group) const {
    return int(std::count_if(m_pages.begin(), m_pages.end(),
                             [group](const AtlasPage& p) { return p.group == group; }));
}

const AtlasPage* AtlasBook::page(int id) const {
    for (const AtlasPage& p : m_pages)
        if (p.id == id) return &p;
    return nullptr;
}

std::optional<AtlasRegion> AtlasBook::place(const std::string& key, int w, int h,
                                            AtlasGroup group) {
    if (const AtlasRegion* known = find(key)) return *known;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return std::nullopt;
    const int pad = m_config.padding, size = m_config.pageSize;
    auto finish = [&](const AtlasPage& page, int x, int y) {
        AtlasRegion r;
        r.page = page.id;
        r.x = x, r.y = y, r.w = w, r.h = h;
        r.u0 = float(x) / float(page.width);
        r.v0 = float(y) / float(page.height);
        r.u1 = float(x + w) / float(page.width);
        r.v1 = float(y + h) / float(page.height);
        m_regions[key] = r;
        m_groups[key] = group;
        return r;
    };

    if (w + 2 * pad > size || h + 2 * pad > size) {
        if (pageCount(group) >= limit(group)) return std::nullopt;
        Slot slot{{m_nextId++, w, h, group, true}, std::nullopt};
        m_slots.push_back(slot);
        m_pages.push_back(slot.page);
        return finish(slot.page, 0, 0);
    }
    for (Slot& slot : m_slots) {
        if (slot.page.group != group || !slot.packer) continue;
        if (auto at = slot.packer->insert(w + 2 * pad, h + 2 * pad))
            return finish(slot.page, at->first + pad, at->second + pad);
    }
    if (pageCount(group) >= limit(group)) return std::nullopt;
    Slot slot{{m_nextId++, size, size, group, false}, SkylinePacker(size, size)};
    const auto at = slot.packer->insert(w + 2 * pad, h + 2 * pad);
    m_slots.push_back(std::move(slot));
    m_pages.push_back(m_slots.back().page);
    return finish(m_slots.back().page, at->first + pad, at->second + pad);
}

void AtlasBook::reset(AtlasGroup group) {
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        if (it->second == group) {
            m_regions.erase(it->first);
            it = m_groups.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (it->page.group == group) {
            m_retired.push_back(it->page.id);
            it = m_slots.erase(it);
        } else {
            ++it;
        }
    }
    m_pages.clear();
    for (const Slot& s : m_slots)
        m_pages.push_back(s.page);
}

void AtlasBook::clear() {
    reset(AtlasGroup::Pictures);
    reset(AtlasGroup::Labels);
}

std::vector<int> AtlasBook::takeRetiredPages() {
    std::vector<int> out;
    out.swap(m_retired);
    return out;
}

} // namespace vk
