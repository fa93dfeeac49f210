#pragma once

#include <functional>
#include <memory>

namespace vk {
class Scene;
class Layer;
} // namespace vk

// Where each activity of the menu leads. Activities whose screens are not in the game yet
// have no entry; the menu then just gives input back.
namespace ActivityScreens {
using SceneFactory = std::function<std::unique_ptr<vk::Scene>()>;
// The scene each activity opens (for 5 and 6, the game after the character selection);
// nothing for a number without a screen.
SceneFactory sceneFor(int activity);
} // namespace ActivityScreens
