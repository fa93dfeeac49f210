/*
 * Turns a finger's touch into Began, Moved, Ended and Canceled reports to the callback, and picks
 * the picture to draw from the button's state. The four touch handlers share m_tracking (a press
 * is under way) and m_trackedTouch (the finger that began it). The two are separate because an
 * enclosing ScrollView gets each phase before it is reported and may end the press through
 * cancelPress, while that finger's later phases must still reach the list.
 */
#include "engine/ui/Button.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/scene/DrawList.hpp"
#include "engine/ui/ScrollView.hpp"

namespace vk {

std::unique_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    return std::make_unique<Button>(normal, pressed, disabled);
}

Button::Button(const std::string& normal, const std::string& pressed, const std::string& disabled)
    : m_normal(normal), m_pressed(pressed), m_disabled(disabled), m_normalId(imageIdFor(normal)),
      m_pressedId(imageIdFor(pressed)), m_disabledId(imageIdFor(disabled)) {
    setContentSize(Assets::pictureSize(normal).value_or(Size{}));
    // The sizes are dropped: the content size, and with it the touch area, comes from the normal
    // picture alone.
    if (!pressed.empty()) Assets::pictureSize(pressed);
    if (!disabled.empty()) Assets::pictureSize(disabled);

    auto listener = std::make_unique<TouchListener>();
    listener->swallow = true;
    listener->onBegan = [this](const Touch& t) {
        if (!m_enabled || !m_touchEnabled || !isShown() || !hits(t.location)) return false;
        // A second finger on a held button is taken and ignored, so it presses nothing behind.
        if (m_tracking) return true;
        m_tracking = true;
        m_trackedTouch = t.id;
        m_highlighted = true;
        if (ScrollView* list = enclosingScrollView())
            list->interceptTouch(TouchPhase::Began, t, *this);
        report(TouchEventType::Began);
        return true;
    };
    listener->onMoved = [this](const Touch& t) {
        if (t.id != m_trackedTouch) return;
        if (ScrollView* list = enclosingScrollView())
            list->interceptTouch(TouchPhase::Moved, t, *this);
        // The list may have cancelled the press in the call above; Canceled has then been reported
        // and no Moved may follow it.
        if (!m_tracking) return;
        // Sliding off the button drops the highlight but not the press, so sliding back lights it
        // again.
        m_highlighted = hits(t.location);
        report(TouchEventType::Moved);
    };
    listener->onEnded = [this](const Touch& t) {
        if (t.id != m_trackedTouch) return;
        m_trackedTouch = -1;
        if (ScrollView* list = enclosingScrollView())
            list->interceptTouch(TouchPhase::Ended, t, *this);
        if (!m_tracking) return;
        // Cleared before the report, so a callback that calls cancelPress finds no press and sends
        // no second event.
        m_tracking = false;
        m_highlighted = false;
        report(hits(t.location) ? TouchEventType::Ended : TouchEventType::Canceled);
    };
    listener->onCancelled = [this](const Touch& t) {
        if (t.id != m_trackedTouch) return;
        m_trackedTouch = -1;
        if (ScrollView* list = enclosingScrollView())
            list->interceptTouch(TouchPhase::Cancelled, t, *this);
        if (m_tracking) cancelPress();
    };
    setTouchListener(std::move(listener));
}

// Fills in the size if the constructor found none; a width already above 0 is kept.
void Button::picturesArrived() {
    if (!m_normal.empty() && contentSize().width <= 0)
        setContentSize(Assets::pictureSize(m_normal).value_or(Size{}));
}

// Leaves m_trackedTouch set, so the handlers go on passing this finger to the list after the press
// has ended.
void Button::cancelPress() {
    if (!m_tracking) return;
    m_tracking = false;
    m_highlighted = false;
    report(TouchEventType::Canceled);
}

void Button::report(TouchEventType type) {
    if (m_callback) m_callback(*this, type);
}

ScrollView* Button::enclosingScrollView() const {
    for (Node* p = parent(); p; p = p->parent())
        if (auto* list = kindCast<ScrollView>(p)) return list;
    return nullptr;
}

// The point must lie in the button and in each clipping ancestor, tested in that node's own space:
// a touch at y = -20 in a list's space misses, even over the button's rectangle.
bool Button::hits(Vec2 world) const {
    const Size s = contentSize();
    if (!Rect{0, 0, s.width, s.height}.contains(convertToNodeSpace(world))) return false;
    // A button scrolled out of its list's view cannot be pressed.
    for (Node* p = parent(); p; p = p->parent()) {
        if (!p->clipsChildren()) continue;
        const Size v = p->contentSize();
        if (!Rect{0, 0, v.width, v.height}.contains(p->convertToNodeSpace(world))) return false;
    }
    return true;
}

const std::string& Button::texture() const {
    if (!m_enabled && !m_disabled.empty()) return m_disabled;
    if (m_highlighted && !m_pressed.empty()) return m_pressed;
    return m_normal;
}

// Must choose in the same order as texture(), disabled before pressed before normal, because
// emit() pairs the name from one with the id from the other.
std::uint32_t Button::textureId() const {
    if (!m_enabled && !m_disabled.empty()) return m_disabledId;
    if (m_highlighted && !m_pressed.empty()) return m_pressedId;
    return m_normalId;
}

void Button::emit(DrawList& list, const Affine& world, float opacity) const {
    emitPicture(list, *this, texture(), textureId(), world, opacity);
}

// Emits each picture the button has at full opacity, whatever its state.
void Button::emitAll(DrawList& list, const Affine& world) const {
    emitPicture(list, *this, m_normal, m_normalId, world, 1.0f);
    if (!m_pressed.empty()) emitPicture(list, *this, m_pressed, m_pressedId, world, 1.0f);
    if (!m_disabled.empty()) emitPicture(list, *this, m_disabled, m_disabledId, world, 1.0f);
}

} // namespace vk
