/*
 * Publishes the game's globals by name, each through a small function that reads the global when
 * called, so a reader gets the current value and not the one at registration.
 */
#include "game/app/StateFields.hpp"

#include "engine/core/StateFields.hpp"
#include "game/app/Globals.hpp"

void registerGameStateFields() {
    using vk::StateFields;
    // Starts from an empty list, since creating the application again runs this function again.
    StateFields::clear();
    StateFields::add("SelectedLevel", [] { return SelectedLevel; });
    StateFields::add("SelectedCharcter", [] { return SelectedCharcter; });
    StateFields::add("SelectedPlayarea", [] { return SelectedPlayarea; });
    StateFields::add("SelectedPart", [] { return SelectedPart; });
    StateFields::add("HidePart", [] { return HidePart; });
    StateFields::add("isMusic", [] { return isMusic; });
    StateFields::add("isVocal", [] { return isVocal; });
    StateFields::add("Scale_XY", [] { return Scale_XY; });
    StateFields::add("ratio", [] { return ratio; });
    StateFields::add("isIphon5", [] { return isIphon5; });
    StateFields::setReset(&resetGameGlobals);
}
