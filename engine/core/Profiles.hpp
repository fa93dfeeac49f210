#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vk {

// Who plays, as players and tools see it: the game says which people share the device and
// which of them plays now, and takes a pick from a platform (a command line, a script). The
// engine knows nothing else of them; a game that registers nothing has no one to list.
namespace Profiles {

struct Entry {
    int place = 0;    // the game's number for the person, from 1
    int picture = 0;  // the picture she is known by
    std::string name; // empty: none given
    bool playing = false;
};

struct Hooks {
    std::function<std::vector<Entry>()> list;
    std::function<bool(int place)> pick; // false: no one there
};

// Replaces what was registered before.
void set(Hooks hooks);
std::vector<Entry> list();
// False when no one is at that place (or the game registered nothing).
bool pick(int place);

// A pick asked for before the game launches (--child N): the game takes it at launch.
void requestAtLaunch(int place);
std::optional<int> takeLaunchRequest();

} // namespace Profiles
} // namespace vk
