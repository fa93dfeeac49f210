#pragma once

#include "engine/core/Geometry.hpp"

#include <string>

namespace vk {

// How the players' own exit question looks in this game: its pictures, font and words.
struct ExitQuestionLook {
    std::string shade;      // a dark picture stretched over the screen, half see-through
    std::string sheet;      // the board the question stands on
    std::string stayButton; // the two large buttons
    std::string leaveButton;
    std::string stayPicture; // the picture on each button
    std::string leavePicture;
    std::string holdFill; // grows along the leave button while it is held
    std::string font;
    Color3 ink{59, 42, 74}; // the words' outline and the question's colour
    std::string question = "Leave the game?";
    std::string stayWords = "Stay";
    std::string leaveWords = "Leave";
    std::string holdWords = "hold to leave";
};

// What the game asks of the drawing surface.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
};

// The game's application object. A platform calls the app-init entry point once (which
// creates the one instance), then these handlers on its main thread.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The instance created last, or null.
    static Application* instance();

    virtual bool onLaunch() = 0;
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
    // Asks for the drawing surface the game needs (setContextAttributes).
    virtual void requestDrawingContext() {}
    // The shell class whose "exitpopup" method asks the child whether to leave (the game
    // looks it up in the PlatformBridge); null when the game asks for none.
    virtual const char* exitActivityClass() const { return nullptr; }
    // The look of the exit question a player without a dialog of its own draws in the game.
    virtual ExitQuestionLook exitQuestionLook() const { return {}; }
    // The platform has brought in a settings file while the game runs (accepted: its values
    // are the store's now, flushed) or refused one (nothing changed); `message` says which,
    // in words for the user.
    virtual void onSettingsImported(bool accepted, const std::string& message) {
        (void)accepted;
        (void)message;
    }

    static void setContextAttributes(const ContextAttributes& attributes);
    static ContextAttributes contextAttributes();
};

} // namespace vk

// Defined by the game, called by every platform when it starts: creates the application.
extern "C" void vantorik_app_init();
