#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/Touch.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

union SDL_Event;

namespace vk {

// What one SDL event means to the game.
struct InputEffects {
    enum class Life { None, Background, Foreground };
    std::vector<TouchInput> touches; // in view pixels of the frame, origin top-left
    std::optional<WheelInput> wheel; // the wheel or a touchpad's scroll over the game
    bool backKey = false;            // key code 6 released: Escape, Android's back, pad's B
    std::vector<int> keys;           // focus keys pressed (engine/input/Keys.hpp)
    std::vector<int> lifted;         // Enter and Space let go (a held choice ends)
    Life life = Life::None;
    bool quit = false;
    bool toggleFullscreen = false;
};

// Window points to view pixels of the device frame, which shows in the window's frameBox;
// a point outside the box is taken to its nearest edge.
Vec2 windowToView(Vec2 window, Size windowSize, Size frame);
// Whether a window point is on the game (inside the frameBox).
bool onFrame(Vec2 window, Size windowSize, Size frame);

// Turns SDL events into the game's touches, wheel, keys and lifecycle. The left mouse button
// is touch 0; fingers get ids from 1. A press or a wheel outside the game's box in the window
// is not the game's; a finger that goes on past the box's edge stays on the edge. The keys and a
// game controller's buttons and stick mean what engine/input's tables say. Minimising, hiding or
// losing focus enters the background, restoring or regaining focus the foreground, each once
// however many window events SDL sends; touches still down are cancelled on the way into the
// background.
class InputTranslator {
public:
    explicit InputTranslator(Size frame) : m_frame(frame) {}
    InputEffects translate(const SDL_Event& event, Size windowSize);
    bool inBackground() const { return m_background; }
    int touchesDown() const { return int(m_fingers.size()) + (m_mouseDown ? 1 : 0); }

private:
    void enterBackground(InputEffects& out);
    void keyDown(const SDL_Event& e, InputEffects& out);
    void keyUp(const SDL_Event& e, InputEffects& out);
    void windowEvent(const SDL_Event& e, InputEffects& out);
    void mouseButton(const SDL_Event& e, Size window, InputEffects& out);
    void finger(const SDL_Event& e, Size window, InputEffects& out);
    void wheel(const SDL_Event& e, Size window, InputEffects& out);
    void padButton(const SDL_Event& e, InputEffects& out);
    void stick(const SDL_Event& e, InputEffects& out);
    void enterForeground(InputEffects& out);

    Size m_frame;
    bool m_background = false;
    bool m_mouseDown = false;
    Vec2 m_mouseAt;
    struct Finger {
        int id;
        Vec2 at;
    };
    std::map<std::int64_t, Finger> m_fingers;
    int m_nextFinger = 1;
    StickSteps m_stick;
};

} // namespace vk
