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
using LayerFactory = std::function<std::unique_ptr<vk::Layer>()>;
// The scene of activities 1, 2, 3, 4 and 7; nothing for any other number.
SceneFactory sceneFor(int activity);
// The character selection overlay of activities 5 and 6.
LayerFactory characterSelection();
} // namespace ActivityScreens
