/*
 * Keeps a process-wide table of callables that registration fills and lookup reads by an exact
 * three-part key.
 */
#include "engine/core/PlatformBridge.hpp"

namespace vk {

// Built on first use, so a registration made during static initialisation still finds it ready.
std::map<PlatformBridge::Key, PlatformBridge::StaticMethod>& PlatformBridge::methods() {
    static std::map<Key, StaticMethod> table;
    return table;
}

void PlatformBridge::registerStaticMethod(const std::string& classPath, const std::string& name,
                                          const std::string& signature, StaticMethod method) {
    methods()[{classPath, name, signature}] = std::move(method);
}

void PlatformBridge::clear() {
    methods().clear();
}

std::optional<PlatformBridge::MethodRef>
PlatformBridge::findStaticMethod(const std::string& classPath, const std::string& name,
                                 const std::string& signature) {
    const auto it = methods().find({classPath, name, signature});
    // An empty function counts as not found, so a returned MethodRef is always callable.
    if (it == methods().end() || !it->second) return std::nullopt;
    return MethodRef{it->second};
}

} // namespace vk
