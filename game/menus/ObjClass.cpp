/*
 * Passes the exit request across the platform bridge; nothing here ends the game itself.
 */
#include "game/menus/ObjClass.hpp"

#include "engine/core/PlatformBridge.hpp"
#include "game/app/Globals.hpp"

void ObjClass::exitGame() {
    if (auto method =
            vk::PlatformBridge::findStaticMethod(AppActivityClassName, "exitpopup", "()V"))
        method->call();
}
