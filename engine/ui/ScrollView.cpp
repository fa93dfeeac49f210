/*
 * Moves one inner node up and down inside the view: by finger, by glide or by timed animation. Its
 * y runs from minY() at the top, negative when the content is taller than the view, to 0 at the
 * bottom. Touches come from the list's own listener or from a Button through interceptTouch(), and
 * both ways share beginTouch(), moveTouch() and endTouch(). After the finger lifts, update()
 * carries on any glide or spring back. Code that places the content itself first clears
 * m_animating and m_gliding, or update() would overwrite the position.
 */
#include "engine/ui/ScrollView.hpp"

#include "engine/scene/Stage.hpp"
#include "engine/ui/Button.hpp"

#include <algorithm>
#include <cmath>

namespace vk {
namespace {
// A finger must travel this far (in view points) before a press turns into a scroll.
constexpr float kDragThreshold = 10.0f;
// Past either end the content follows the finger at this fraction of its travel.
constexpr float kRubberBand = 0.5f;
constexpr float kSpringBackSeconds = 0.3f;
// A flick glides on with this deceleration (points per second, per second).
constexpr float kGlideDeceleration = 2400.0f;
// A release at this speed or slower starts no glide.
constexpr float kMinGlideSpeed = 60.0f;
// The furthest a finger can pull the content past either end.
constexpr float kMaxOverscroll = 120.0f;

// Fast at first, slow at the end: half the time (0.5) covers 0.75 of the way.
float easeOut(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}
} // namespace

std::unique_ptr<ScrollView> ScrollView::create() {
    return std::make_unique<ScrollView>();
}

ScrollView::ScrollView() {
    setAnchor({0, 0});
    auto inner = std::make_unique<Node>();
    inner->setAnchor({0, 0});
    inner->setName("innerContainer");
    m_inner = inner.get();
    // Added to the view itself: adoptChild() would hand the container to m_inner, which is the
    // container.
    adoptChildHere(std::move(inner), 0);

    auto listener = std::make_unique<TouchListener>();
    listener->swallow = true;
    listener->onBegan = [this](const Touch& t) {
        if (!m_touchEnabled || !isShown() || !containsWorld(t.location)) return false;
        beginTouch(t); // a second finger is taken but does not steer the list
        return true;
    };
    listener->onMoved = [this](const Touch& t) { moveTouch(t); };
    listener->onEnded = [this](const Touch& t) { endTouch(t); };
    listener->onCancelled = [this](const Touch& t) { endTouch(t); };
    setTouchListener(std::move(listener));
    scheduleUpdate();
}

void ScrollView::adoptChild(std::unique_ptr<Node> child, int z) {
    m_inner->addChild(std::move(child), z);
}

void ScrollView::setViewSize(Size s) {
    setContentSize(s);
    // Applies the minimum size again for the new view and returns the list to its top.
    setInnerContainerSize(m_inner->contentSize());
}

void ScrollView::setInnerContainerSize(Size s) {
    const Size view = contentSize();
    // Content is at least as large as the view, which keeps minY() at or below maxY(), as
    // std::clamp requires.
    s.width = std::max(s.width, view.width);
    s.height = std::max(s.height, view.height);
    m_inner->setContentSize(s);
    m_inner->setPosition({m_inner->position().x, minY()});
}

float ScrollView::minY() const {
    return contentSize().height - m_inner->contentSize().height;
}

bool ScrollView::containsWorld(Vec2 world) const {
    const Size v = contentSize();
    return Rect{0, 0, v.width, v.height}.contains(convertToNodeSpace(world));
}

bool ScrollView::canBringIntoView() const {
    return m_direction == Direction::Vertical && m_touchEnabled;
}

void ScrollView::bringIntoView(const Rect& worldBox) {
    if (!canBringIntoView()) return;
    const Rect box = worldToNode().applyToRect(worldBox);
    const float view = contentSize().height;
    float shift = 0;
    // Moves by the least that shows the item: in a view 400 high, a box from -30 to 50 gives a
    // shift of 30. A box already inside moves nothing.
    if (box.y < 0)
        shift = -box.y;
    else if (box.maxY() > view)
        shift = view - box.maxY();
    if (shift == 0) return;
    m_animating = m_gliding = false;
    const float y = std::clamp(m_inner->position().y + shift, minY(), maxY());
    m_inner->setPosition({m_inner->position().x, y});
}

float ScrollView::scrolledPercentVertical() const {
    const float range = maxY() - minY();
    // Content that just fills the view has no range; it reads as 0 and is not divided by. While
    // the list is pulled past an end, the result goes below 0 or above 100.
    if (range <= 0) return 0.0f;
    return (m_inner->position().y - minY()) / range * 100.0f;
}

void ScrollView::jumpToPercentVertical(float percent) {
    percent = std::clamp(percent, 0.0f, 100.0f);
    m_animating = m_gliding = false;
    // With a view of 400 and content of 1000, minY() is -600, so 25 percent puts the content at
    // -450.
    m_inner->setPosition({m_inner->position().x, minY() + (maxY() - minY()) * percent / 100.0f});
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    percent = std::clamp(percent, 0.0f, 100.0f);
    const float target = minY() + (maxY() - minY()) * percent / 100.0f;
    if (seconds <= 0.0f) {
        jumpToPercentVertical(percent);
        return;
    }
    // A glide left on would resume once the animation ends.
    m_gliding = false;
    m_animating = true;
    m_animFrom = m_inner->position().y;
    m_animTo = target;
    m_animTime = seconds;
    m_animElapsed = 0.0f;
    m_animEaseOut = attenuated;
}

void ScrollView::beginTouch(const Touch& t) {
    if (m_tracking) return; // one finger steers the list at a time
    m_tracking = true;
    m_touchId = t.id;
    m_dragging = false;
    // A finger put down catches a moving list where it is.
    m_animating = m_gliding = false;
    m_velocity = 0.0f;
    if (Stage* s = Stage::current()) m_lastMoveTime = s->time();
}

void ScrollView::moveTouch(const Touch& t) {
    if (!m_tracking || t.id != m_touchId) return;
    const Vec2 now = convertToNodeSpace(t.location);
    const Vec2 before = convertToNodeSpace(t.previous);
    if (!m_dragging) {
        // Measured from where the touch began, so slow moves add up. Only the latest step is then
        // applied: with steps of 4, the third (12 in all) starts the drag and moves the content by
        // 4, without a leap.
        if (std::fabs(convertToNodeSpace(t.location).y - convertToNodeSpace(t.start).y) <
            kDragThreshold)
            return;
        m_dragging = true;
    }
    float dy = now.y - before.y;
    const float y = m_inner->position().y;
    // For example, at y -2 a step of 10 would pass the bottom: with bounce it is halved to 5,
    // without bounce it is cut to 2 and the content stops at 0.
    if (y + dy < minY() || y + dy > maxY()) {
        if (m_bounce)
            dy *= kRubberBand;
        else
            dy = std::clamp(y + dy, minY(), maxY()) - y;
    }
    const float next = std::clamp(y + dy, minY() - kMaxOverscroll, maxY() + kMaxOverscroll);
    m_inner->setPosition({m_inner->position().x, next});
    if (Stage* s = Stage::current()) {
        const double elapsed = s->time() - m_lastMoveTime;
        // Two moves at the same stage time keep the earlier speed, which avoids dividing by zero.
        if (elapsed > 0) m_velocity = float(dy / elapsed);
        m_lastMoveTime = s->time();
    }
}

void ScrollView::endTouch(const Touch& t) {
    if (!m_tracking || t.id != m_touchId) return;
    m_tracking = false;
    const bool dragged = m_dragging;
    m_dragging = false;
    const float y = m_inner->position().y;
    // Checked even without a drag: a tap during a spring back has stopped it, and the content must
    // not stay past the end.
    if (y < minY() || y > maxY()) {
        startSpringBack();
    } else if (dragged && std::fabs(m_velocity) > kMinGlideSpeed) {
        m_gliding = true;
    }
}

void ScrollView::startSpringBack() {
    const float y = m_inner->position().y;
    m_gliding = false;
    m_animating = true;
    m_animFrom = y;
    m_animTo = std::clamp(y, minY(), maxY());
    m_animTime = kSpringBackSeconds;
    m_animElapsed = 0.0f;
    m_animEaseOut = true;
}

void ScrollView::interceptTouch(TouchPhase phase, const Touch& touch, Button& sender) {
    if (!m_touchEnabled) return;
    switch (phase) {
    case TouchPhase::Began:
        beginTouch(touch);
        break;
    case TouchPhase::Moved:
        moveTouch(touch);
        // The finger now belongs to the list, so the button's press ends while moves keep coming
        // here.
        if (m_dragging && touch.id == m_touchId) sender.cancelPress();
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        endTouch(touch);
        break;
    }
}

void ScrollView::update(float dt) {
    if (m_animating) {
        m_animElapsed += dt;
        const float t = m_animTime > 0 ? std::min(1.0f, m_animElapsed / m_animTime) : 1.0f;
        const float k = m_animEaseOut ? easeOut(t) : t;
        m_inner->setPosition({m_inner->position().x, m_animFrom + (m_animTo - m_animFrom) * k});
        if (t >= 1.0f) m_animating = false;
        return;
    }
    if (!m_gliding) return;
    float y = m_inner->position().y + m_velocity * dt;
    const float slow = kGlideDeceleration * dt;
    // A speed smaller than one step of slowing becomes 0, or it would change sign and the list
    // would creep back. From 600 points per second a glide lasts about 0.25 seconds.
    m_velocity =
        std::fabs(m_velocity) <= slow ? 0.0f : m_velocity - std::copysign(slow, m_velocity);
    const bool past = y < minY() || y > maxY();
    if (past && !m_bounce) y = std::clamp(y, minY(), maxY());
    m_inner->setPosition({m_inner->position().x, y});
    if (past || m_velocity == 0.0f) {
        m_gliding = false;
        // With bounce the last step may overshoot the end, and the spring starts from there.
        if (past && m_bounce) startSpringBack();
    }
}

} // namespace vk
