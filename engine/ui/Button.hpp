#pragma once

#include "engine/scene/Node.hpp"

#include <functional>
#include <memory>
#include <string>

namespace vk {

// The four touch events a Button reports, with the numbers the game compares against.
enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };

class ScrollView;

// A picture button with its own touch handling. A touch that begins on the button claims and
// swallows it; the button reports Began, Moved while the finger moves, and Ended if the finger
// is lifted over the button, Canceled otherwise. Inside a scroll view, a drag that scrolls
// the list cancels the press (Canceled) and the list takes the touch over.
class Button : public Node {
public:
    using Callback = std::function<void(Button&, TouchEventType)>;

    static std::unique_ptr<Button> create(const std::string& normal,
                                          const std::string& pressed = {},
                                          const std::string& disabled = {});
    Button(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void addTouchEventListener(Callback callback) { m_callback = std::move(callback); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchEnabled(bool on) { m_touchEnabled = on; }
    bool isHighlighted() const { return m_highlighted; }
    // Ends the current press with Canceled; the rest of the touch is ignored.
    void cancelPress();

    const std::string& normalImage() const { return m_normal; }
    const std::string& texture() const;

    // A button with a listener that a touch could press is pressed by the keys as well.
    FocusRole focusRole() const override {
        return m_callback && m_enabled && m_touchEnabled ? FocusRole::Press : Node::focusRole();
    }
    const char* typeName() const override { return "button"; }
    const std::string* picture() const override { return &texture(); }
    void emit(DrawList& list, const Affine& world, float opacity) const override;
    void emitAll(DrawList& list, const Affine& world) const override;
    void picturesArrived() override;

private:
    std::uint32_t textureId() const;
    bool hits(Vec2 world) const;
    ScrollView* enclosingScrollView() const;
    void report(TouchEventType type);

    std::string m_normal, m_pressed, m_disabled;
    std::uint32_t m_normalId, m_pressedId, m_disabledId; // their image ids
    Callback m_callback;
    bool m_enabled = true;
    bool m_touchEnabled = true;
    bool m_highlighted = false;
    bool m_tracking = false; // a press is under way (a drag of the list may end it)
    int m_trackedTouch = -1; // the finger that began it, until that finger lifts
};

} // namespace vk
