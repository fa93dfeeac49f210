/*
 * Forwards listing and picking to hooks the game registers, answering an empty list or false where
 * a hook is empty, and keeps one launch request, which taking it clears.
 */
#include "engine/core/Profiles.hpp"

#include <utility>

namespace vk::Profiles {
namespace {
Hooks& hooks() {
    static Hooks h;
    return h;
}
std::optional<int>& launchRequest() {
    static std::optional<int> place;
    return place;
}
} // namespace

void set(Hooks h) {
    hooks() = std::move(h);
}

std::vector<Entry> list() {
    return hooks().list ? hooks().list() : std::vector<Entry>{};
}

bool pick(int place) {
    return hooks().pick && hooks().pick(place);
}

void requestAtLaunch(int place) {
    launchRequest() = place;
}

std::optional<int> takeLaunchRequest() {
    return std::exchange(launchRequest(), std::nullopt);
}

} // namespace vk::Profiles
