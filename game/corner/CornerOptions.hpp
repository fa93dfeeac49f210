#pragma once

#include "engine/core/Geometry.hpp"
#include "game/app/AccessOptions.hpp"

#include <functional>
#include <string>
#include <vector>

namespace vk {
class Label;
class Node;
class Sprite;
} // namespace vk

// The grown-ups' options in the corner, one line for each row of the access options
// (accessRows(): scanning and its pace, one or two switches, the focus ring's width, the music
// and voice levels): its value as a label and a button that steps it to the row's next choice;
// each step is saved (and flushed) and takes effect at once.
class CornerOptions {
public:
    // Some rows by name, as accessRows() lists them.
    enum Row { Scanning, Switches, Ring, Music, Voice };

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

    std::vector<vk::Label*> labels;   // by row
    std::vector<vk::Sprite*> buttons; // by row
};
