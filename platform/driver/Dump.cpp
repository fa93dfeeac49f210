/*
 * Writes the running game as one line of JSON, for the driver's dump. dumpState puts the clock,
 * screen, focus, game state, settings and audio first and ends with the node tree, which
 * writeNodeTree builds by calling itself for each child. Keys come out in the order of the calls,
 * so moving a call moves its key. A dump also changes the platform: it takes the effects and log
 * lines recorded so far, and the next dump starts after them.
 */
#include "platform/driver/Dump.hpp"

#include "engine/scene/FocusRing.hpp"

#include "engine/core/StateFields.hpp"
#include "engine/host/Profiles.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Stage.hpp"
#include "platform/driver/FocusState.hpp"
#include "platform/driver/HeadlessPlatform.hpp"
#include "platform/driver/JsonWriter.hpp"

#include <cstdio>

namespace vk {
namespace {
// Two numbers as a JSON array under one key, so a position of 384 and 512 reads [384, 512].
void pair(JsonWriter& j, const char* k, float a, float b) {
    j.key(k).beginArray().value(a).value(b).endArray();
}

// The buffer fits exactly: the hash, six hex digits and the closing zero make 8. Red 255, green
// 128, blue 0 gives #ff8000.
std::string hex(Color3 c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// What the keys may do with a node, for nodes that have a role.
const char* focusRoleName(FocusRole role) {
    // There is no default case: a role without a case of its own ends at nullptr, and the node's
    // focusRole key is then left out.
    switch (role) {
    case FocusRole::Press:
        return "press";
    case FocusRole::Piece:
        return "piece";
    case FocusRole::Place:
        return "place";
    case FocusRole::None:
        break;
    }
    return nullptr;
}

// The visit calls value with the type the variant holds, so each type a state field can have needs
// a matching overload in JsonWriter.
void writeValue(JsonWriter& j, const StateFields::Value& v) {
    std::visit([&](const auto& x) { j.value(x); }, v);
}
} // namespace

// For callers that don't know the focus: it comes from the current stage, and without a stage no
// node is marked.
void writeNodeTree(JsonWriter& j, const Node& n) {
    const Stage* stage = Stage::current();
    writeNodeTree(j, n, stage ? stage->focus().focused() : nullptr);
}

// Writes one object per node, parents before children. Keys that apply to some nodes only (class,
// texture, text, focusRole, focused) are left out elsewhere rather than written as null.
void writeNodeTree(JsonWriter& j, const Node& n, const Node* focused) {
    j.beginObject();
    j.key("type").value(n.typeName());
    const std::string cls = n.className();
    // The cast below is unchecked and relies on a class name being given by layers only. A node of
    // another kind that returned one would be read as a Layer.
    if (!cls.empty()) {
        j.key("class").value(cls);
        j.key("keys").value(static_cast<const Layer&>(n).isKeyboardEnabled());
    }
    j.key("name").value(n.name());
    j.key("tag").value(n.tag());
    j.key("z").value(n.zOrder());
    j.key("visible").value(n.isVisible());
    j.key("opacity").value(int(n.opacity()));
    pair(j, "pos", n.position().x, n.position().y);
    pair(j, "anchor", n.anchor().x, n.anchor().y);
    pair(j, "scale", n.scaleX(), n.scaleY());
    j.key("rotation").value(n.rotation());
    pair(j, "size", n.contentSize().width, n.contentSize().height);
    // The content rectangle, from the node's own origin, put through nodeToWorld: unlike pos and
    // size, it takes in the transforms of the node and its parents.
    const Rect box =
        n.nodeToWorld().applyToRect({0, 0, n.contentSize().width, n.contentSize().height});
    j.key("box").beginArray().value(box.x).value(box.y).value(box.w).value(box.h).endArray();
    if (const std::string* tex = n.picture()) j.key("texture").value(*tex);
    if (auto* label = kindCast<const Label>(&n)) {
        j.key("text").value(label->text());
        j.key("font").value(label->style().font);
        j.key("fontSize").value(label->style().size);
        j.key("color").value(hex(label->style().color));
    }
    if (const char* role = focusRoleName(n.focusRole())) j.key("focusRole").value(role);
    if (auto* ring = kindCast<const FocusRing>(&n)) {
        // The keys' ring: its broad band across x and y, and its outer edge on the canvas.
        pair(j, "band", ring->band().x, ring->band().y);
        const Rect o = ring->outerBox();
        j.key("outer").beginArray().value(o.x).value(o.y).value(o.w).value(o.h).endArray();
        j.key("onDark").value(ring->onDark());
    }
    // Compared by address and never followed; a null focus matches no node.
    if (&n == focused) j.key("focused").value(true);
    j.key("actions").value(n.runningActionCount());
    j.key("scheduled").value(n.scheduledCount());
    j.key("children").beginArray();
    // A detached child is skipped with its whole subtree. The focus is passed down unchanged, so a
    // node at any depth can be marked.
    for (const auto& c : n.children())
        if (!c->isDetached()) writeNodeTree(j, *c, focused);
    j.endArray();
    j.endObject();
}

// Writes a bare array, so the caller must have written the key before it, or be where an array may
// stand.
void writeChildren(JsonWriter& j) {
    j.beginArray();
    for (const Profiles::Entry& e : Profiles::list()) {
        j.beginObject();
        j.key("place").value(e.place);
        j.key("picture").value(e.picture);
        j.key("name").value(e.name);
        j.key("playing").value(e.playing);
        j.endObject();
    }
    j.endArray();
}

// The platform must have been launched, since the stage is read at once.
std::string dumpState(HeadlessPlatform& p) {
    Stage& stage = p.stage();
    RecordingAudio& audio = p.audio();
    JsonWriter j;
    j.beginObject();
    j.key("time").value(p.time());
    j.key("screen").value(p.screenName());
    j.key("transition").value(stage.inTransition());
    j.key("dispatch").value(stage.events().isEnabled());
    writeFocusState(j, stage, FocusReader::Dump);

    // The game's state, as the game lists it.
    j.key("globals").beginObject();
    // A field without a getter keeps its key with null, so the list of names stays complete.
    for (const auto& field : StateFields::fields()) {
        j.key(field.name);
        if (field.get)
            writeValue(j, field.get());
        else
            j.null();
    }
    j.endObject();

    // Who plays, where children share the device (absent with one child, who always plays).
    if (Profiles::list().size() >= 2) {
        j.key("children");
        writeChildren(j);
    }

    j.key("settings").beginObject();
    // Values are held as numbers and the type decides how they read: a stored 1 is true for a Bool
    // and 1 otherwise.
    for (const auto& [key, v] : p.settings().entries()) {
        j.key(key);
        if (v.type == SettingsStore::Type::Bool)
            j.value(v.value != 0);
        else
            j.value(v.value);
    }
    j.endObject();

    j.key("audio").beginObject();
    j.key("music");
    // An empty file name means no music, written as null rather than an empty string.
    if (audio.music().empty())
        j.null();
    else
        j.value(audio.music());
    j.key("musicLooping").value(audio.musicLooping());
    j.key("musicPaused").value(audio.musicPaused());
    j.key("musicVolume").value(audio.musicVolume());
    j.key("effectsVolume").value(audio.effectsVolume());
    j.key("effectsPaused").value(audio.effectsPaused());
    j.endObject();

    j.key("effects").beginArray();
    // Taking the effects empties the recorder's list, so each effect is in one dump only. The
    // volume it was played at is not written.
    for (const auto& e : audio.takeNewEffects())
        j.beginObject().key("t").value(e.time).key("file").value(e.file).endObject();
    j.endArray();

    j.key("log").beginArray();
    // Each line reads level/tag: message. The lines are taken too, but their times are not
    // written.
    for (const auto& line : p.takeNewLogLines())
        j.value(std::string(Log::levelName(line.level)) + "/" + line.tag + ": " + line.message);
    j.endArray();

    j.key("exitRequests").value(p.exitRequests());
    // Only once someone chose to leave, so that every other dump stays as it was.
    if (p.leaveChoices() > 0) j.key("leaveChoices").value(p.leaveChoices());
    j.key("tree");
    // Without a running scene the tree key is still there, with null.
    if (const Scene* scene = stage.runningScene())
        writeNodeTree(j, *scene);
    else
        j.null();
    j.endObject();
    return j.str();
}

} // namespace vk
