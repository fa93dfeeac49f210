/*
 * Maps activities 1 and 2 to the functions that build their scenes; any other number gives an
 * empty function, to be tested before calling.
 */
#include "game/app/ActivityScreens.hpp"

#include "engine/scene/Node.hpp"
#include "game/learning/PlayArea_1_LevelScreen.hpp"
#include "game/learning/PlayArea_2.hpp"

namespace ActivityScreens {

SceneFactory sceneFor(int activity) {
    switch (activity) {
    case 1:
        return &PlayArea_1_LevelScreen::createScene;
    case 2:
        return &PlayArea_2::createScene;
    default:
        return {};
    }
}

} // namespace ActivityScreens
