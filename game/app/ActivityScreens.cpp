#include "game/app/ActivityScreens.hpp"

#include "engine/scene/Node.hpp"

namespace ActivityScreens {

SceneFactory sceneFor(int activity) {
    switch (activity) {
    case 1:
    case 2:
    default:
        return {};
    }
}

} // namespace ActivityScreens
