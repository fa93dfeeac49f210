#include "platform/desktop/InputTranslator.hpp"

#include "engine/input/Keys.hpp"
#include "platform/desktop/FrameBox.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace vk {

Vec2 windowToView(Vec2 p, Size window, Size frame) {
    const Rect box = frameBox(frame, window);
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
    if (m_background) return;
    m_background = true;
    out.life = InputEffects::Life::Background;
    if (m_mouseDown) out.touches.push_back({TouchPhase::Cancelled, 0, m_mouseAt});
    for (const auto& [sdlId, f] : m_fingers)
        out.touches.push_back({TouchPhase::Cancelled, f.id, f.at});
    m_mouseDown = false;
    m_fingers.clear();
}

void InputTranslator::enterForeground(InputEffects& out) {
    if (!m_background) return;
    m_background = false;
    out.life = InputEffects::Life::Foreground;
}

void InputTranslator::keyDown(const SDL_Event& e, InputEffects& out) {
    const bool repeat = e.key.repeat != 0;
    switch (e.key.keysym.sym) {
    case SDLK_UP:
        out.keys.push_back(kKeyUp);
        break;
    case SDLK_DOWN:
        out.keys.push_back(kKeyDown);
        break;
    case SDLK_LEFT:
        out.keys.push_back(kKeyLeft);
        break;
    case SDLK_RIGHT:
        out.keys.push_back(kKeyRight);
        break;
    case SDLK_TAB:
        out.keys.push_back((e.key.keysym.mod & KMOD_SHIFT) ? kKeyShiftTab : kKeyTab);
        break;
    // A held switch or Enter acts once, not at the keyboard's repeat rate.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (!repeat) out.keys.push_back(kKeyEnter);
        break;
    case SDLK_SPACE:
        if (!repeat) out.keys.push_back(kKeySpace);
        break;
    case SDLK_BACKSPACE:
        if (!repeat) out.keys.push_back(kKeyBackspace);
        break;
    default:
        break;
    }
}

void InputTranslator::stick(const SDL_Event& e, InputEffects& out) {
    constexpr int kLean = 16000, kCentre = 8000; // of 32767: a lean, and back near the middle
    const bool across = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!across && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    int& lean = m_stickLean[std::int64_t(e.caxis.which) * 2 + (across ? 0 : 1)];
    const int v = e.caxis.value;
    if (std::abs(v) < kCentre) {
        lean = 0;
        return;
    }
    const int now = v >= kLean ? 1 : v <= -kLean ? -1 : lean;
    if (now == lean || now == 0) return;
    lean = now;
    // SDL's y axis points down.
    out.keys.push_back(across ? (now > 0 ? kKeyRight : kKeyLeft) : (now > 0 ? kKeyDown : kKeyUp));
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
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) out.toggleFullscreen = true;
        keyDown(e, out);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out.keys.push_back(kKeyUp);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out.keys.push_back(kKeyDown);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out.keys.push_back(kKeyLeft);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out.keys.push_back(kKeyRight);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            out.keys.push_back(kKeyEnter);
            break;
        default:
            break;
        }
        break;
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) out.backKey = true;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) out.lifted.push_back(kKeyEnter);
        break;
    case SDL_CONTROLLERAXISMOTION:
        stick(e, out);
        break;
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.backKey = true;
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
            out.lifted.push_back(kKeyEnter);
        if (e.key.keysym.sym == SDLK_SPACE) out.lifted.push_back(kKeySpace);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches SDL also reports as mouse clicks arrive as finger events.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (!m_mouseDown && !onFrame({float(e.button.x), float(e.button.y)}, window, m_frame))
            break;
        m_mouseAt = windowToView({float(e.button.x), float(e.button.y)}, window, m_frame);
        if (e.type == SDL_MOUSEBUTTONDOWN && !m_mouseDown) {
            m_mouseDown = true;
            out.touches.push_back({TouchPhase::Began, 0, m_mouseAt});
        } else if (e.type == SDL_MOUSEBUTTONUP && m_mouseDown) {
            m_mouseDown = false;
            out.touches.push_back({TouchPhase::Ended, 0, m_mouseAt});
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
        m_mouseAt = windowToView({float(e.motion.x), float(e.motion.y)}, window, m_frame);
        out.touches.push_back({TouchPhase::Moved, 0, m_mouseAt});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        const Vec2 point{e.tfinger.x * window.width, e.tfinger.y * window.height};
        const Vec2 at = windowToView(point, window, m_frame);
        const std::int64_t key = std::int64_t(e.tfinger.fingerId);
        auto it = m_fingers.find(key);
        if (e.type == SDL_FINGERDOWN) {
            if (it != m_fingers.end() || !onFrame(point, window, m_frame)) break;
            const int id = m_nextFinger++;
            if (m_nextFinger > 1000000) m_nextFinger = 1;
            m_fingers[key] = {id, at};
            out.touches.push_back({TouchPhase::Began, id, at});
        } else if (it != m_fingers.end()) {
            it->second.at = at;
            if (e.type == SDL_FINGERMOTION) {
                out.touches.push_back({TouchPhase::Moved, it->second.id, at});
            } else {
                out.touches.push_back({TouchPhase::Ended, it->second.id, at});
                m_fingers.erase(it);
            }
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        const Vec2 point{float(e.wheel.mouseX), float(e.wheel.mouseY)};
        if (!onFrame(point, window, m_frame)) break;
        // SDL counts away from the user as positive: that shows what is above, the way a
        // finger dragging down does, so it is the list's way back.
        float notches = -e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches != 0.0f) out.wheel = WheelInput{windowToView(point, window, m_frame), notches};
        break;
    }
    default:
        break;
    }
    return out;
}

} // namespace vk
