#pragma once

#include "engine/store/SettingsStore.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The children who share the device. Each has a place (1 to 8), a picture she knows herself
// by, perhaps a name the grown-ups typed, and her own progress and options: the alphabet's
// level, the hint and first-visit flags, the corner's figures, and the ways in and sound
// levels. The first-launch keys belong to the device.
//
// In the settings store the first child keeps today's keys, as they always were, so an older
// build still finds her progress; every other child's keys are the same keys behind her
// place, "Child_3.PA8_Open_Level". A child's picture is "Child_N.Picture" (the first child's
// reads as 1 while it is absent) and her name, when she has one, is the key
// "Child_N.Name.<name>" holding true, so the file needs no type of value an older build does
// not know. A place other than the first holds a child when any key is behind it.
//
// Reading is forgiving: a picture missing, out of range or taken by another child reads as the
// first free one, a second name is ignored, a name is cut to kLongestName bytes and loses its
// control characters and bytes that are not UTF-8. Each such reading is logged once, in one
// line, and the store is left as it is until a grown-up changes that child.
//
// Every change is written with one flush, so a kill leaves the change whole or not at all.
namespace Children {

inline constexpr int kMost = 8;
inline constexpr int kPictures = 12;
inline constexpr std::size_t kLongestName = 40; // bytes of UTF-8

struct Child {
    int place = 1;
    int picture = 1;  // 1 to kPictures: "CH_Picture_%d.png", its voice "CH_Voice_%d.mp3"
    std::string name; // empty: none given
    bool operator==(const Child&) const = default;
};

// Every child of the store, in place order; the first child is always there.
std::vector<Child> list(const vk::SettingsStore& store);
std::vector<Child> list(); // of the running game's store

// The place of the child playing now: 1 until another is picked.
int current();
// The child at `place` plays from now on; false (and nothing changes) for a place without
// one. The caller applies her options (pickAndApply does).
bool pick(const vk::SettingsStore& store, int place);
// After the store changed under the game (settings brought in whole): the first child plays
// when the one playing is no longer there.
void keepCurrentValid(const vk::SettingsStore& store);
// pick, then her ways in and sound levels take effect at once.
bool pickAndApply(int place);

// The key under which the playing child keeps `key` (the key itself for the first child and
// for the device's own keys).
std::string key(std::string_view key);
std::string keyOf(int place, std::string_view key);
// True for the keys that belong to each child rather than to the device.
bool isOwnKey(std::string_view key);

// A new child with that picture and name in the first free place; its place, or 0 when
// all places are taken or the picture is another child's.
int add(vk::SettingsStore& store, int picture, const std::string& name);
// False for a place without a child, or a picture that another child has.
bool rename(vk::SettingsStore& store, int place, const std::string& name);
bool setPicture(vk::SettingsStore& store, int place, int picture);
// Forgets the child and every key of hers, for good. The last child is never removed. When the
// first child goes, the next one takes her place (and so today's keys), so an older build
// still reads a child's progress. The playing child goes back to the first one when she was
// removed or moved.
bool remove(vk::SettingsStore& store, int place);

// Moving one child to another device: the device's keys and that child's alone, hers as the
// first child's (today's keys, her picture and name as Child_1's), so any build reads the file
// as a device with her alone.
std::map<std::string, vk::SettingsStore::Value> fileOf(const vk::SettingsStore& store, int place);
// The first child of such a file (or of any settings file) joins the children here in the
// first free place, with her picture unless another child has it (then the first free one)
// and her name; the file's device keys and other children are left out. Her place, or 0 when
// eight children are here already. One flush.
int addFrom(vk::SettingsStore& store, const std::map<std::string, vk::SettingsStore::Value>& file);

// The first picture no child has, or 0 when every picture is taken.
int freePicture(const std::vector<Child>& children);
// The name as it is kept: no control characters, valid UTF-8 only, at most kLongestName bytes
// (cut between characters).
std::string cleanName(std::string_view name);

// The child a platform named at launch (--child N) plays; the title then goes straight to
// the menu. A place without a child is logged and the first child plays.
void pickAtLaunch(int place);
bool namedAtLaunch();
// Lets players and tools list the children and pick one (engine/host/Profiles.hpp).
void registerProfiles();

// Back to the first child (a new launch in tests and tools).
void reset();

} // namespace Children
