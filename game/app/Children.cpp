/*
 * Maps each child onto keys of the settings store and keeps the place of the one playing. Nothing
 * about the children is cached: each operation reads them anew through list(), which mends odd
 * values in its result only, and checks places and pictures against that reading. keyOf() decides
 * where a child's value lives, and remove(), fileOf() and addFrom() move values between the plain
 * keys and those behind a place. The playing place is process state that is not written to the
 * store, so a new process starts with the first child.
 */
#include "game/app/Children.hpp"

#include "engine/core/Log.hpp"
#include "engine/host/Profiles.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/AccessOptions.hpp"
#include "game/app/Globals.hpp"
#include "game/app/SoundLevels.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace Children {
namespace {

// Holds a place, not an index into list(). pick() checks a place before storing it here, and
// remove() and keepCurrentValid() fall back to 1 when it no longer fits.
int g_current = 1;
// Set only after a successful pick at launch, and cleared only by reset().
bool g_namedAtLaunch = false;

// Together these build keys such as "Child_2.Picture". The name key ends in a dot because the name
// itself follows it, as part of the key and not as a value.
constexpr std::string_view kPlacePrefix = "Child_";
constexpr std::string_view kPictureKey = "Picture";
constexpr std::string_view kNameKey = "Name.";

// Each child's own keys; everything else (the first-launch keys, the children's list) is
// the device's.
constexpr std::array<std::string_view, 10> kOwnKeys = {
    SettingsKey::PA8_Open_Level,       SettingsKey::PA15Indication,
    SettingsKey::PG_FirstTimePA1,      SettingsKey::PG_FirstTimePA2,
    SettingsKey::Access_Scan_Millis,   SettingsKey::Access_Two_Switches,
    SettingsKey::Access_Ring_Percent,  SettingsKey::Access_Music_Percent,
    SettingsKey::Access_Voice_Percent, SettingsKey::Access_Speak_Names,
};
// The corner's figures: finished counts, last-played times and the decks opened.
constexpr std::array<std::string_view, 3> kOwnPrefixes = {"GC_Finished_", "GC_Last_Played_",
                                                          "GC_Category_Opened_"};

// The closing dot belongs to the prefix, so a search for it matches complete place numbers only.
std::string placePrefix(int place) {
    return std::string(kPlacePrefix) + std::to_string(place) + ".";
}

// The place a "Child_N." key is behind, with the rest of the key; 0 for other keys, -1 for a
// key that looks like a place but names none (Child_0, Child_99, Child_x).
int placeOf(std::string_view key, std::string_view& rest) {
    // `rest` is set only when a place is returned, and it points into `key`, so it must not
    // outlive that string.
    if (key.substr(0, kPlacePrefix.size()) != kPlacePrefix) return 0;
    const std::string_view tail = key.substr(kPlacePrefix.size());
    const std::size_t dot = tail.find('.');
    // A place is exactly one digit: "Child_3.Picture" has its dot at index 1 of the tail and gives
    // 3 with the rest "Picture", while "Child_12.Picture" has it at 2 and gives -1. A kMost above
    // 9 would need another way of reading here.
    if (dot == std::string_view::npos || dot != 1) return -1;
    const char digit = tail[0];
    if (digit < '1' || digit > char('0' + kMost)) return -1;
    rest = tail.substr(dot + 1);
    return digit - '0';
}

std::set<std::string>& loggedReadings() {
    static std::set<std::string> lines;
    return lines;
}

// The whole line is what is remembered, so the same oddities stay quiet on every later list(), but
// a changed set of them is logged again.
void noteOnce(const std::vector<std::string>& notes) {
    if (notes.empty()) return;
    std::string line = "the children's list reads oddly: ";
    for (std::size_t i = 0; i < notes.size(); ++i)
        line += (i ? "; " : "") + notes[i];
    line += " (the store is left as it is)";
    if (loggedReadings().insert(line).second) vk::Log::warn("Children", line);
}

// Length of the UTF-8 character starting at text[i], or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t n = 0;
    unsigned int code = 0;
    // ASCII control characters count as characters here; cleanName() sorts them out itself.
    if (lead < 0x80) return 1;
    // Leads 0xC0 and 0xC1 could only start over-long forms, so two-byte characters begin at 0xC2
    // and need no later check.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A character cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Over-long forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    // C1 control characters.
    if (code >= 0x80 && code < 0xA0) return 0;
    return n;
}

void eraseBehind(vk::SettingsStore& store, int place) {
    const std::string prefix = placePrefix(place);
    // Keys are collected first and erased afterwards, because erasing from the entries while
    // looping over them could invalidate the loop.
    std::vector<std::string> doomed;
    for (const auto& [key, value] : store.entries())
        if (key.rfind(prefix, 0) == 0) doomed.push_back(key);
    for (const std::string& key : doomed)
        store.erase(key);
}

void eraseName(vk::SettingsStore& store, int place) {
    const std::string prefix = placePrefix(place) + std::string(kNameKey);
    std::vector<std::string> doomed;
    for (const auto& [key, value] : store.entries())
        if (key.rfind(prefix, 0) == 0) doomed.push_back(key);
    for (const std::string& key : doomed)
        store.erase(key);
}

void writeName(vk::SettingsStore& store, int place, const std::string& name) {
    // The name is part of its key, so writing a new one does not replace the old one; without this
    // the child would have two names. A name that is empty once cleaned just removes the old one.
    eraseName(store, place);
    const std::string kept = cleanName(name);
    if (!kept.empty()) store.setBool(placePrefix(place) + std::string(kNameKey) + kept, true);
}

// The result points into `children`, so the vector has to outlive it. Callers that pass a
// temporary list only test it for null.
const Child* find(const std::vector<Child>& children, int place) {
    for (const Child& c : children)
        if (c.place == place) return &c;
    return nullptr;
}

// `except` lets a child keep her own picture; -1 matches no place and so excepts nobody.
bool pictureTaken(const std::vector<Child>& children, int picture, int except) {
    return std::any_of(children.begin(), children.end(),
                       [&](const Child& c) { return c.picture == picture && c.place != except; });
}

} // namespace

// Works character by character, so a cut never splits one. Cleaning a cleaned name changes
// nothing, which lets list() detect an odd stored name by comparing it with its cleaned form.
std::string cleanName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t n = utf8Length(name, i);
        if (n == 0) {
            ++i; // a byte that starts no character is dropped
            continue;
        }
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        const bool control = n == 1 && (lead < 0x20 || lead == 0x7F);
        if (!control) {
            // With 39 bytes kept, a two-byte character ends the name at 39. Leading spaces count
            // towards the limit, since they are trimmed only afterwards.
            if (out.size() + n > kLongestName) break;
            out.append(name.substr(i, n));
        }
        i += n;
    }
    // Spaces at either end are not part of a name.
    const auto first = out.find_first_not_of(' ');
    // Nothing but spaces, or nothing at all, gives an empty name.
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// Gathers the keys by place, then builds the children in place order, then fills in pictures. If
// the first child has no picture key, the second has picture 1 and the third has 2, the first
// reads as 1, the third keeps 2 and the second gets 3.
std::vector<Child> list(const vk::SettingsStore& store) {
    struct Raw {
        bool present = false;
        bool hasPicture = false;
        int picture = 0;
        std::vector<std::string> names;
    };
    // One slot more than there are places, so a place is its own index; slot 0 stays unused.
    std::array<Raw, kMost + 1> raw{};
    // The first child exists even in an empty store, so the result is never empty; addFrom()
    // relies on that when it takes front().
    raw[1].present = true;
    std::vector<std::string> notes;
    for (const auto& [key, value] : store.entries()) {
        std::string_view rest;
        const int place = placeOf(key, rest);
        if (place == 0) continue;
        if (place < 0) {
            notes.push_back("the key " + cleanName(key.substr(0, 40)) + " names no child's place");
            continue;
        }
        Raw& r = raw[place];
        r.present = true;
        if (rest == kPictureKey) {
            r.hasPicture = true;
            // A value of another type becomes 0, which is out of range and so is noted below.
            r.picture = value.type == vk::SettingsStore::Type::Int ? value.value : 0;
        } else if (rest.substr(0, kNameKey.size()) == kNameKey) {
            r.names.emplace_back(rest.substr(kNameKey.size()));
        }
    }
    std::vector<Child> out;
    for (int place = 1; place <= kMost; ++place) {
        Raw& r = raw[place];
        if (!r.present) continue;
        Child c;
        c.place = place;
        const std::string who = "child " + std::to_string(place);
        if (r.hasPicture && (r.picture < 1 || r.picture > kPictures))
            notes.push_back(who + " has no picture " + std::to_string(r.picture));
        else if (!r.hasPicture && place != 1)
            notes.push_back(who + " has no picture");
        c.picture = r.picture >= 1 && r.picture <= kPictures ? r.picture : 0;
        if (place == 1 && !r.hasPicture) c.picture = 1;
        if (c.picture != 0 && pictureTaken(out, c.picture, place)) {
            // The first child with a picture keeps it; a later one gets the first free one.
            notes.push_back(who + " has the picture of another child");
            c.picture = 0;
        }
        if (!r.names.empty()) {
            c.name = cleanName(r.names.front());
            if (r.names.size() > 1) notes.push_back(who + " has more than one name");
            if (c.name != r.names.front())
                notes.push_back(who + "'s name is cut or has characters that are left out");
        }
        out.push_back(std::move(c));
    }
    // Pictures missing or taken twice: the first free one, so every child can be told apart.
    for (Child& c : out)
        if (c.picture == 0) c.picture = freePicture(out);
    noteOnce(notes);
    return out;
}

std::vector<Child> list() {
    return list(vk::Stage::current()->settings());
}

// There are more pictures than places, so list() always finds one for each child.
int freePicture(const std::vector<Child>& children) {
    for (int p = 1; p <= kPictures; ++p)
        if (!pictureTaken(children, p, -1)) return p;
    return 0;
}

int current() {
    return g_current;
}

// A refused place leaves the playing child as she was.
bool pick(const vk::SettingsStore& store, int place) {
    if (!find(list(store), place)) return false;
    g_current = place;
    return true;
}

void keepCurrentValid(const vk::SettingsStore& store) {
    if (!find(list(store), g_current)) g_current = 1;
}

bool pickAndApply(int place) {
    // The pick comes first because key() answers for the child in g_current.
    if (!pick(vk::Stage::current()->settings(), place)) return false;
    applyAccessOptions(loadAccessOptions());
    SoundLevels::apply();
    return true;
}

bool isOwnKey(std::string_view key) {
    // Single keys must match whole, while the figures match by their beginning because a number
    // follows. A key already behind a place, such as "Child_3.GC_Finished_2", is therefore not an
    // own key.
    if (std::find(kOwnKeys.begin(), kOwnKeys.end(), key) != kOwnKeys.end()) return true;
    return std::any_of(kOwnPrefixes.begin(), kOwnPrefixes.end(),
                       [&](std::string_view p) { return key.substr(0, p.size()) == p; });
}

std::string keyOf(int place, std::string_view key) {
    // The first child's keys and the device's come back unchanged. For place 3, "GC_Last_Played_4"
    // becomes "Child_3.GC_Last_Played_4".
    if (place <= 1 || !isOwnKey(key)) return std::string(key);
    return placePrefix(place) + std::string(key);
}

std::string key(std::string_view key) {
    return keyOf(g_current, key);
}

int add(vk::SettingsStore& store, int picture, const std::string& name) {
    const std::vector<Child> children = list(store);
    // The comparison uses pictures as list() reads them, so one that merely stands in for another
    // child's odd value counts as taken too.
    if (picture < 1 || picture > kPictures || pictureTaken(children, picture, -1)) return 0;
    // Starts at 2, since the first place is always held.
    for (int place = 2; place <= kMost; ++place) {
        if (find(children, place)) continue;
        store.setInt(placePrefix(place) + std::string(kPictureKey), picture);
        // What the first launch gives the first child: the alphabet at its first word.
        store.setInt(keyOf(place, SettingsKey::PA8_Open_Level), 1);
        writeName(store, place, name);
        store.flush();
        return place;
    }
    return 0;
}

bool rename(vk::SettingsStore& store, int place, const std::string& name) {
    if (!find(list(store), place)) return false;
    writeName(store, place, name);
    store.flush();
    return true;
}

bool setPicture(vk::SettingsStore& store, int place, int picture) {
    const std::vector<Child> children = list(store);
    // Her own place is excepted, so choosing the picture she already has succeeds.
    if (!find(children, place) || picture < 1 || picture > kPictures ||
        pictureTaken(children, picture, place))
        return false;
    store.setInt(placePrefix(place) + std::string(kPictureKey), picture);
    store.flush();
    return true;
}

bool remove(vk::SettingsStore& store, int place) {
    const std::vector<Child> children = list(store);
    if (children.size() < 2 || !find(children, place)) return false;
    if (place != 1) {
        // The other children keep their places, so a gap may stay until add() or addFrom() fills
        // it.
        eraseBehind(store, place);
        if (g_current == place) g_current = 1;
        store.flush();
        return true;
    }
    // The next child moves into the first place: her keys become today's keys.
    const int next = children[1].place;
    std::vector<std::string> own;
    for (const auto& [key, value] : store.entries())
        if (isOwnKey(key)) own.push_back(key);
    for (const std::string& key : own)
        store.erase(key);
    // The first child's picture and name go as well, or they would mix with those of the child
    // moving in.
    eraseBehind(store, 1);
    const std::string from = placePrefix(next);
    // The values are copied out before the old keys are erased, then written under their new
    // names.
    std::map<std::string, vk::SettingsStore::Value> moved;
    for (const auto& [key, value] : store.entries())
        if (key.rfind(from, 0) == 0) moved.emplace(key.substr(from.size()), value);
    eraseBehind(store, next);
    for (const auto& [rest, value] : moved) {
        // Progress and options lose their prefix, while the picture and name keys go behind
        // "Child_1.".
        const std::string to = isOwnKey(rest) ? rest : placePrefix(1) + rest;
        if (value.type == vk::SettingsStore::Type::Bool)
            store.setBool(to, value.value != 0);
        else
            store.setInt(to, value.value);
    }
    // If the removed first child was playing, the place stays 1 and now means the child who moved
    // in.
    if (g_current == next) g_current = 1;
    store.flush();
    return true;
}

void pickAtLaunch(int place) {
    // Only picks and applies nothing: GameApplication::onLaunch calls this before it loads and
    // applies the options.
    if (pick(vk::Stage::current()->settings(), place)) {
        g_namedAtLaunch = true;
        return;
    }
    vk::Log::warn("Children", "there is no child " + std::to_string(place) +
                                  " on this device; the first child plays");
}

bool namedAtLaunch() {
    return g_namedAtLaunch;
}

// The hooks look up the stage at each call, so they can be registered before one exists; until
// then they answer with an empty result, false or 0.
void registerProfiles() {
    vk::Profiles::Hooks hooks;
    hooks.list = [] {
        std::vector<vk::Profiles::Entry> out;
        if (!vk::Stage::current()) return out;
        for (const Child& c : list())
            out.push_back({c.place, c.picture, c.name, c.place == g_current});
        return out;
    };
    hooks.pick = [](int place) { return vk::Stage::current() && pickAndApply(place); };
    hooks.fileOf = [](int place) {
        return vk::Stage::current() ? fileOf(vk::Stage::current()->settings(), place)
                                    : vk::Profiles::Values{};
    };
    hooks.addFrom = [](const vk::Profiles::Values& values) {
        return vk::Stage::current() ? addFrom(vk::Stage::current()->settings(), values) : 0;
    };
    vk::Profiles::set(std::move(hooks));
}

std::map<std::string, vk::SettingsStore::Value> fileOf(const vk::SettingsStore& store, int place) {
    std::map<std::string, vk::SettingsStore::Value> out;
    const std::vector<Child> children = list(store);
    const Child* child = find(children, place);
    if (!child) return out;
    const std::string prefix = placePrefix(place);
    for (const auto& [key, value] : store.entries()) {
        std::string_view rest;
        const int behind = placeOf(key, rest);
        // Unprefixed keys of the first child are left out when another child is asked for, and
        // keys behind any other place match no branch. For place 3, "Child_3.GC_Finished_2" leaves
        // as "GC_Finished_2".
        if (behind == 0 && !isOwnKey(key))
            out.emplace(key, value); // the device's
        else if (place == 1 && behind == 0)
            out.emplace(key, value);
        else if (behind == place && isOwnKey(rest))
            out.emplace(std::string(rest), value);
    }
    // Picture and name are written as list() read them, not copied from the store, so the file
    // carries the mended values.
    out[placePrefix(1) + std::string(kPictureKey)] = {vk::SettingsStore::Type::Int, child->picture};
    if (!child->name.empty())
        out[placePrefix(1) + std::string(kNameKey) + child->name] = {vk::SettingsStore::Type::Bool,
                                                                     1};
    return out;
}

int addFrom(vk::SettingsStore& store, const std::map<std::string, vk::SettingsStore::Value>& file) {
    // The file is read through a store in memory, so its odd values are mended by the same rules
    // as those here.
    vk::MemoryStore theirs;
    theirs.replaceWith(file);
    const Child incoming = list(theirs).front();
    const std::vector<Child> children = list(store);
    const int picture =
        pictureTaken(children, incoming.picture, -1) ? freePicture(children) : incoming.picture;
    // A free place has no key behind it, so nothing left over can mix with what is written below.
    int place = 2;
    while (place <= kMost && find(children, place))
        ++place;
    // Refused before the first write, so the store is unchanged when 0 is returned.
    if (place > kMost || picture == 0) return 0;
    for (const auto& [key, value] : file) {
        // Unprefixed own keys are the file's first child's; this passes over device keys and
        // everything behind a place.
        if (!isOwnKey(key)) continue;
        if (value.type == vk::SettingsStore::Type::Bool)
            store.setBool(keyOf(place, key), value.value != 0);
        else
            store.setInt(keyOf(place, key), value.value);
    }
    store.setInt(placePrefix(place) + std::string(kPictureKey), picture);
    // Only a file without a level gets the starting one; a level that was brought along stays.
    if (!store.has(keyOf(place, SettingsKey::PA8_Open_Level)))
        store.setInt(keyOf(place, SettingsKey::PA8_Open_Level), 1);
    writeName(store, place, incoming.name);
    store.flush();
    return place;
}

// Clears the process state only, and the store keeps its children. Odd readings are logged anew
// afterwards.
void reset() {
    g_current = 1;
    g_namedAtLaunch = false;
    loggedReadings().clear();
}

} // namespace Children
