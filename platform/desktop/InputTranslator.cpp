/*
 * Turns SDL events, one per call to translate, into an InputEffects that carries touches, key
 * codes, wheel turns, life changes and requests to quit or toggle fullscreen. Pointer positions go
 * from window to frame coordinates by way of frameBox, the first two functions doing the mapping
 * and the hit test. The held mouse button, the fingers down and the background flag live on
 * between events, so a touch that began gets its moves and its end, or is cancelled when the game
 * goes to the background.
 */
#include "platform/desktop/InputTranslator.hpp"

#include "engine/input/Gamepad.hpp"
#include "engine/input/Keys.hpp"
#include "platform/desktop/FrameBox.hpp"

#include <SDL.h>

#include <algorithm>

namespace vk {

// A point on the surround is clamped to the nearest edge of the box. With a 400 by 800 frame in a
// 1000 by 400 window, the box is 200 by 400 at x 400: (450, 100) becomes (100, 200), and x 900
// becomes 400.
Vec2 windowToView(Vec2 p, Size window, Size frame) {
    const Rect box = frameBox(frame, window);
    // A window with no width or height gives an empty box, which would divide by zero below.
    if (box.w <= 0 || box.h <= 0) return p;
    const float x = std::clamp(p.x - box.x, 0.0f, box.w);
    const float y = std::clamp(p.y - box.y, 0.0f, box.h);
    return {x * frame.width / box.w, y * frame.height / box.h};
}

bool onFrame(Vec2 p, Size window, Size frame) {
    const Rect box = frameBox(frame, window);
    return p.x >= box.x && p.x <= box.x + box.w && p.y >= box.y && p.y <= box.y + box.h;
}

void InputTranslator::enterBackground(InputEffects& out) {
    // Losing focus and being minimized can both arrive for one departure; only the first reports
    // it and cancels touches.
    if (m_background) return;
    m_background = true;
    out.life = InputEffects::Life::Background;
    if (m_mouseDown) out.touches.push_back({TouchPhase::Cancelled, 0, m_mouseAt});
    for (const auto& [sdlId, f] : m_fingers)
        out.touches.push_back({TouchPhase::Cancelled, f.id, f.at});
    // Forgetting the presses makes their later moves and releases fall through unreported, since
    // their touches have already ended as cancelled.
    m_mouseDown = false;
    m_fingers.clear();
}

void InputTranslator::enterForeground(InputEffects& out) {
    if (!m_background) return;
    m_background = false;
    out.life = InputEffects::Life::Foreground;
}

void InputTranslator::keyDown(const SDL_Event& e, InputEffects& out) {
    const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
    if (const auto code = focusKeyNamed(KeyNames::Desktop, SDL_GetKeyName(e.key.keysym.sym), shift,
                                        e.key.repeat != 0))
        out.keys.push_back(*code);
}

void InputTranslator::keyUp(const SDL_Event& e, InputEffects& out) {
    // Enter and Space let go end a held choice (the exit question's leave).
    const auto code =
        focusKeyNamed(KeyNames::Desktop, SDL_GetKeyName(e.key.keysym.sym), false, false);
    if (code && (*code == kKeyEnter || *code == kKeySpace)) out.lifted.push_back(*code);
}

void InputTranslator::padButton(const SDL_Event& e, InputEffects& out) {
    for (const PadButtonRow& row : kPadButtons) {
        // A name SDL doesn't know gives its invalid value, -1, which no event's button equals, so
        // such a row is skipped.
        if (SDL_GameControllerGetButtonFromString(row.desktop) != e.cbutton.button) continue;
        // Every button moves or presses as it goes down; the back key is handed over on release.
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (row.key == kKeyBack)
            out.backKey = !down;
        else if (down)
            out.keys.push_back(row.key);
        else if (row.key == kKeyEnter || row.key == kKeySpace)
            out.lifted.push_back(row.key); // a held press ends
    }
}

void InputTranslator::stick(const SDL_Event& e, InputEffects& out) {
    const bool across = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
    // The right stick and the triggers are ignored.
    if (!across && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // SDL's y axis points down, as the steps' does.
    if (const auto code =
            m_stick.step(e.caxis.which, across ? StickSteps::Axis::Across : StickSteps::Axis::Down,
                         e.caxis.value / 32767.0))
        out.keys.push_back(*code);
}

void InputTranslator::windowEvent(const SDL_Event& e, InputEffects& out) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        enterBackground(out);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        enterForeground(out);
        break;
    default:
        break;
    }
}

void InputTranslator::mouseButton(const SDL_Event& e, Size window, InputEffects& out) {
    // Touches SDL also reports as mouse clicks arrive as finger events.
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    // A press must start on the frame, but a release counts anywhere; otherwise a drag let go over
    // the surround would never end.
    if (!m_mouseDown && !onFrame({float(e.button.x), float(e.button.y)}, window, m_frame)) return;
    m_mouseAt = windowToView({float(e.button.x), float(e.button.y)}, window, m_frame);
    if (e.type == SDL_MOUSEBUTTONDOWN && !m_mouseDown) {
        m_mouseDown = true;
        out.touches.push_back({TouchPhase::Began, 0, m_mouseAt});
    } else if (e.type == SDL_MOUSEBUTTONUP && m_mouseDown) {
        m_mouseDown = false;
        out.touches.push_back({TouchPhase::Ended, 0, m_mouseAt});
    }
}

void InputTranslator::finger(const SDL_Event& e, Size window, InputEffects& out) {
    // Finger positions are fractions of the window.
    const Vec2 point{e.tfinger.x * window.width, e.tfinger.y * window.height};
    const Vec2 at = windowToView(point, window, m_frame);
    const std::int64_t key = std::int64_t(e.tfinger.fingerId);
    auto it = m_fingers.find(key);
    if (e.type == SDL_FINGERDOWN) {
        if (it != m_fingers.end() || !onFrame(point, window, m_frame)) return;
        const int id = m_nextFinger++;
        // Ids wrap to 1 after 1000000, not to 0, which is the mouse's touch id.
        if (m_nextFinger > 1000000) m_nextFinger = 1;
        m_fingers[key] = {id, at};
        out.touches.push_back({TouchPhase::Began, id, at});
    } else if (it != m_fingers.end()) {
        // Kept up to date so that a cancel on entering the background carries the finger's last
        // position.
        it->second.at = at;
        if (e.type == SDL_FINGERMOTION) {
            out.touches.push_back({TouchPhase::Moved, it->second.id, at});
        } else {
            out.touches.push_back({TouchPhase::Ended, it->second.id, at});
            m_fingers.erase(it);
        }
    }
}

void InputTranslator::wheel(const SDL_Event& e, Size window, InputEffects& out) {
    if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 point{float(e.wheel.mouseX), float(e.wheel.mouseY)};
    if (!onFrame(point, window, m_frame)) return;
    // SDL counts away from the user as positive: that shows what is above, the way a
    // finger dragging down does, so it is the list's way back.
    float notches = -e.wheel.preciseY;
    // A flipped event has its sign reversed by the system's scroll setting. One notch away from
    // the user arrives as 1, or as -1 when flipped, and gives -1 either way.
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    // A purely sideways scroll has no vertical part and leaves the wheel unset.
    if (notches != 0.0f) out.wheel = WheelInput{windowToView(point, window, m_frame), notches};
}

InputEffects InputTranslator::translate(const SDL_Event& e, Size window) {
    InputEffects out;
    switch (e.type) {
    case SDL_QUIT:
        out.quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        enterBackground(out);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        enterForeground(out);
        break;
    case SDL_WINDOWEVENT:
        windowEvent(e, out);
        break;
    case SDL_KEYDOWN:
        // Repeats are left out, or holding the key would keep switching in and out of fullscreen.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) out.toggleFullscreen = true;
        keyDown(e, out);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        padButton(e, out);
        break;
    case SDL_CONTROLLERAXISMOTION:
        stick(e, out);
        break;
    case SDL_KEYUP:
        // Reported on release, as the pad's back button is.
        if (isBackKeyNamed(KeyNames::Desktop, SDL_GetKeyName(e.key.keysym.sym))) out.backKey = true;
        keyUp(e, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouseButton(e, window, out);
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only during a press that began on the frame. It has no hit test of its
        // own, so a drag past the edge goes on along it.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
        m_mouseAt = windowToView({float(e.motion.x), float(e.motion.y)}, window, m_frame);
        out.touches.push_back({TouchPhase::Moved, 0, m_mouseAt});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(e, window, out);
        break;
    case SDL_MOUSEWHEEL:
        wheel(e, window, out);
        break;
    default:
        break;
    }
    return out;
}

} // namespace vk
