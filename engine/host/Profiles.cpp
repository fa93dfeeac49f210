/*
 * Passes questions about who plays on to the hooks the game registered, and holds two launch
 * requests until they are taken. The state sits in function-local statics, built on first use, so
 * a call made during static initialisation still finds it ready.
 */
#include "engine/host/Profiles.hpp"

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
std::optional<Values>& addRequest() {
    static std::optional<Values> values;
    return values;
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

Values fileOf(int place) {
    return hooks().fileOf ? hooks().fileOf(place) : Values{};
}

int addFrom(const Values& values) {
    return hooks().addFrom ? hooks().addFrom(values) : 0;
}

FileWriter& fileWriter() {
    static FileWriter writer;
    return writer;
}

void setFileWriter(FileWriter writer) {
    fileWriter() = std::move(writer);
}

std::optional<std::string> writeFile(const std::string& path, const Values& values) {
    // Calling an empty std::function throws, so a missing writer is answered here; none therefore
    // differs from the empty string, which means success.
    if (!fileWriter()) return std::nullopt;
    return fileWriter()(path, values);
}

void requestAtLaunch(int place) {
    launchRequest() = place;
}

std::optional<int> takeLaunchRequest() {
    // The exchange empties the place while reading it, so one request is handed out once.
    return std::exchange(launchRequest(), std::nullopt);
}

void requestAddAtLaunch(Values values) {
    addRequest() = std::move(values);
}

std::optional<Values> takeAddRequest() {
    return std::exchange(addRequest(), std::nullopt);
}

} // namespace vk::Profiles
