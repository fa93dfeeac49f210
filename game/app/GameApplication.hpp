#pragma once

#include "engine/core/Application.hpp"

// The application object the platform drives: launch, background, foreground.
class GameApplication : public vk::Application {
public:
    ~GameApplication() override;
    // First-launch defaults, the screen profile, the design resolution, the music, and the
    // title screen as the first scene.
    bool onLaunch() override;
    // Stops the frame loop, then pauses the music and every effect.
    void onEnterBackground() override;
    // Restarts the frame loop, then resumes the music and every effect.
    void onEnterForeground() override;
    // RGBA 8-8-8-8, 24-bit depth, 8-bit stencil.
    void requestDrawingContext() override;
    // AppActivityClassName: the shell's activity offers the exit confirmation.
    const char* exitActivityClass() const override;
    // The desktop's and the browser's exit question, in the menu's pictures and font.
    vk::ExitQuestionLook exitQuestionLook() const override;
    // A settings file brought in from another device: the corner shows it at once, with
    // what happened.
    void onSettingsImported(bool accepted, const std::string& message) override;

    // The screen profile from a device frame in pixels: ratio, Scale_XY and isIphon5.
    static void applyScreenProfile(float frameWidth, float frameHeight);
};
