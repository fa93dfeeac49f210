#pragma once

// The way out of the game: asks the platform shell for its exit confirmation.
class ObjClass {
public:
    // Looks up the shell's static "exitpopup" method ("()V") on AppActivityClassName and calls
    // it; when the lookup fails nothing happens.
    static void exitGame();
};
