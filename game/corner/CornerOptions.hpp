#pragma once

#include "engine/core/Geometry.hpp"
#include "game/app/AccessOptions.hpp"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vk {
class Label;
class Node;
class Sprite;
} // namespace vk

// Lines of the grown-ups' options, one for each row of the access options it is built with
// (accessRows(): scanning and its pace, one or two switches, the focus ring's width, the music
// and voice levels, whether the part the keys' ring comes to says its name): its value as a label
// and a button that steps it to the row's next choice; each step is saved (and flushed) and takes
// effect at once.
class CornerOptions {
public:
    // The rows by name, as accessRows() lists them.
    enum Row { Scanning, Switches, Ring, Music, Voice, Names };

    // Builds a line for each of `rows`, the first at `top`, `step` apart (design points), with
    // the corner's own labels and buttons; with no rows given, those of the corner's list. The
    // label is named as the row, its button with "_change" after, both after `prefix` (so that
    // a page's lines are told from the list's).
    using ButtonMaker = std::function<vk::Sprite*(const std::string& name, float y)>;
    using LabelMaker = std::function<vk::Label*(const std::string& name, float y)>;
    void build(const LabelMaker& addLabel, const ButtonMaker& addButton, float top, float step,
               std::span<const Row> rows = {}, const std::string& prefix = {});
    // Every line's text from the stored options.
    void refresh();
    // The line whose button lies under the point (the layer's space) steps on; false for none.
    bool press(vk::Vec2 point);

    static std::string rowText(Row row, const AccessOptions& options);
    static AccessOptions stepped(Row row, AccessOptions options);

    std::vector<vk::Label*> labels;   // by row; null for a row not built here
    std::vector<vk::Sprite*> buttons; // by row; null for a row not built here
};
