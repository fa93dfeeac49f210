#pragma once

#include "engine/scene/EventDispatcher.hpp"
#include "engine/scene/KeyFocus.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Stage.hpp"
#include "platform/driver/JsonWriter.hpp"

#include <string>

namespace vk {

// Who reads the keys' focus: the driver's dump (its fields at the top of each dump) or the web
// page's state (one "focus" object, with the focused node).
enum class FocusReader { Dump, Page };

// The keys' focus, written once for both readers, each under the names it has always read:
// whether the ring shows, whether the keys carry a piece, the scanning pace, the spoken names
// where they are not the usual, and the switches.
inline void writeFocusState(JsonWriter& j, const Stage& stage, FocusReader reader) {
    const bool dump = reader == FocusReader::Dump;
    const KeyFocus& focus = stage.focus();
    j.key(dump ? "focusRing" : "ring").value(focus.ringShown());
    j.key(dump ? "keyCarrying" : "carrying").value(focus.carrying(stage.events()));
    j.key("scanMillis").value(focus.scanMillis());
    // Only where names are not the usual (said while scanning only), so other dumps stay as
    // they were: true, said with the keys too; false, never said.
    if (const std::optional<bool> names = focus.speakNamesChoice())
        j.key("speakNames").value(*names);
    if (dump) {
        j.key("twoSwitches").value(focus.twoSwitches());
        return; // the dump marks the focused node in its tree
    }
    // The focus is only compared with, never followed: it is found in the tree first.
    const auto findIn = [](const auto& self, const Node& n, const Node* wanted) -> const Node* {
        if (&n == wanted) return &n;
        for (const auto& c : n.children())
            if (const Node* found = self(self, *c, wanted)) return found;
        return nullptr;
    };
    const Scene* scene = stage.runningScene();
    if (const Node* n = scene ? findIn(findIn, *scene, focus.focused()) : nullptr) {
        j.key("type").value(n->typeName());
        j.key("name").value(n->name());
        const std::string* picture = n->picture();
        j.key("texture").value(picture ? *picture : std::string());
    }
}

} // namespace vk
