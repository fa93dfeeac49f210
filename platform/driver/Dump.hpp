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
// The same, marking `focused` (the keys' focus) with "focused": true.
void writeNodeTree(JsonWriter& json, const Node& node, const Node* focused);
} // namespace vk
