#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vk {
class Scene;
}

// Every screen class that can be opened as a scene of its own, by class name: for the
// script driver's "open" and for tools that take screenshots.
namespace ScreenRegistry {
using Factory = std::function<std::unique_ptr<vk::Scene>()>;
// Nothing for an unknown name.
Factory find(const std::string& className);
std::vector<std::string> names();
} // namespace ScreenRegistry
