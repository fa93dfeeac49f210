#pragma once

#include "engine/store/SettingsStore.hpp"

#include <functional>
#include <map>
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

using Values = std::map<std::string, SettingsStore::Value>;

struct Hooks {
    std::function<std::vector<Entry>()> list;
    std::function<bool(int place)> pick; // false: no one there
    // The settings of one person alone, as a file of one person (moving her to another
    // device); empty for no one there.
    std::function<Values(int place)> fileOf;
    // The first person of such values joins the people here; her place, or 0 when there is
    // no room. Written and flushed.
    std::function<int(const Values& values)> addFrom;
};

// Replaces what was registered before.
void set(Hooks hooks);
std::vector<Entry> list();
// False when no one is at that place (or the game registered nothing).
bool pick(int place);

// As the hooks say; empty and 0 where the game registered none.
Values fileOf(int place);
int addFrom(const Values& values);

// Where the platform keeps its settings in a file: writes values as a settings file at a path,
// replacing it whole (empty on success, else why). Platforms without files register none, and
// carry no file code for it.
using FileWriter = std::function<std::string(const std::string& path, const Values& values)>;
void setFileWriter(FileWriter writer);
// Nothing when the platform registered no writer.
std::optional<std::string> writeFile(const std::string& path, const Values& values);

// A pick asked for before the game launches (--child N): the game takes it at launch.
void requestAtLaunch(int place);
std::optional<int> takeLaunchRequest();
// A person brought from another device before the game launches (--import-child FILE): the
// game adds the first person of the values at launch.
void requestAddAtLaunch(Values values);
std::optional<Values> takeAddRequest();

} // namespace Profiles
} // namespace vk
