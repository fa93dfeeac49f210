#pragma once

#include <span>

namespace vk {

// Fills `entries` with independent draws, then, while two entries are equal, draws the later
// entry of the first equal pair again (pairs taken in the order (0,1), (0,2) ... (1,2) ...).
// This makes exactly the draws, in the same order, of the classic nested scan that redraws an
// entry and restarts its scan from inside itself, without that scan's unbounded recursion.
// `draw` must be able to give every value the entries need, or this does not end.
template <class Draw> void drawDistinct(std::span<int> entries, Draw&& draw) {
    for (int& e : entries)
        e = draw();
    const std::size_t n = entries.size();
    for (;;) {
        bool redrawn = false;
        for (std::size_t i = 0; i + 1 < n && !redrawn; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (entries[i] == entries[j]) {
                    entries[j] = draw();
                    redrawn = true;
                    break;
                }
        if (!redrawn) return;
    }
}

} // namespace vk
