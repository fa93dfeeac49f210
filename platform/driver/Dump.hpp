#pragma once

#include <string>

namespace vk {
class HeadlessPlatform;
class Node;
class JsonWriter;

// The driver's dump: one line of JSON describing the game now, and what happened (sounds,
// log lines) since the previous dump.
std::string dumpState(HeadlessPlatform& platform);
void writeNodeTree(JsonWriter& json, const Node& node);
// The children who share the device, in place order: place, picture, name and who plays.
void writeChildren(JsonWriter& json);
// The same, marking `focused` (the keys' focus) with "focused": true.
void writeNodeTree(JsonWriter& json, const Node& node, const Node* focused);
} // namespace vk
