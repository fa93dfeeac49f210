#pragma once

#include "engine/core/Geometry.hpp"
#include "game/app/AccessOptions.hpp"

#include <array>
#include <functional>
#include <string>

namespace vk {
class Label;
class Node;
class Sprite;
} // namespace vk

// The grown-ups' options in the corner, one row each: scanning and its pace, one or two
// switches, the focus ring's width, and the music and voice levels. A row is its value as a
// label and a button that steps it to the next choice; each step is saved (and flushed) and
// takes effect at once.
class CornerOptions {
public:
    enum Row { Scanning, Switches, Ring, Music, Voice, kRows };
    // The choices each row steps through, in order, then round again.
    static constexpr std::array<int, 4> kPaces = {0, ScanPace::kFaster, ScanPace::kUsual,
                                                  ScanPace::kSlower};
    static constexpr std::array<int, 5> kRings = {100, 150, 200, 300, 50};
    static constexpr std::array<int, 5> kLevels = {100, 75, 50, 25, 0};

    // Builds the rows, the first at `top`, `step` apart (design points), with the corner's
    // own labels and buttons.
    using ButtonMaker = std::function<vk::Sprite*(const std::string& name, float y)>;
    using LabelMaker = std::function<vk::Label*(const std::string& name, float y)>;
    void build(const LabelMaker& addLabel, const ButtonMaker& addButton, float top, float step);
    // Every row's text from the stored options.
    void refresh();
    // The row whose button lies under the point (the layer's space) steps on; false for none.
    bool press(vk::Vec2 point);

    static std::string rowText(Row row, const AccessOptions& options);
    static AccessOptions stepped(Row row, AccessOptions options);

    std::array<vk::Label*, kRows> labels{};
    std::array<vk::Sprite*, kRows> buttons{};
};
