/*
 * Numbers image names from 1 upwards in one process-wide registry, so that a name and its id can
 * each be looked up from the other.
 */
#include "engine/scene/ImageId.hpp"

#include <map>
#include <vector>

namespace vk {
namespace {
struct Registry {
    std::map<std::string, ImageId, std::less<>> ids;
    std::vector<const std::string*> names{nullptr}; // by id; 0 is none
};
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

ImageId imageIdFor(std::string_view name) {
    if (name.empty()) return 0;
    Registry& r = registry();
    if (const auto it = r.ids.find(name); it != r.ids.end()) return it->second;
    const ImageId id = ImageId(r.names.size());
    const auto it = r.ids.emplace(std::string(name), id).first;
    // Map nodes never move, so this pointer to the key stays valid as more names arrive.
    r.names.push_back(&it->first);
    return id;
}

const std::string& imageName(ImageId id) {
    static const std::string none;
    const Registry& r = registry();
    // Id 0 and ids not yet handed out give the empty string.
    return id > 0 && id < r.names.size() ? *r.names[id] : none;
}

std::size_t imageIdLimit() {
    return registry().names.size();
}

} // namespace vk
