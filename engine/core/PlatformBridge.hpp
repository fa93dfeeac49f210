#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace vk {

// The game's way to call a static method of the platform shell (on Android, a static Java
// method of the activity). Platforms register what they offer; the game looks a method up by
// class path, name and signature and calls it. A lookup that fails yields nothing.
class PlatformBridge {
public:
    using StaticMethod = std::function<void()>;

    // A found method, ready to call with no arguments.
    struct MethodRef {
        StaticMethod call;
    };

    static void registerStaticMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature, StaticMethod method);
    static void clear();
    static std::optional<MethodRef> findStaticMethod(const std::string& classPath,
                                                     const std::string& name,
                                                     const std::string& signature);

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    static std::map<Key, StaticMethod>& methods();
};

} // namespace vk
