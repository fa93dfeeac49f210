#include "game/app/ActivityScreens.hpp"

#include "engine/scene/Node.hpp"

namespace ActivityScreens {

SceneFactory sceneFor(int activity) {
    switch (activity) {
    default: return {};
    }
}

} // namespace ActivityScreens
