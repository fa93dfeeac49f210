#pragma once

#include "engine/input/Touch.hpp"
#include "engine/scene/Node.hpp"

namespace vk {

// A vertical list that the child scrolls with a finger. Children added to it go into an inner
// container of its own size (setInnerContainerSize), shown through the view rectangle (the
// content size) and cut to it. The list starts at its top. With bounce on, it can be pulled a
// little past either end and springs back; a flick keeps it gliding for a moment. The mouse
// wheel and a touchpad move it as a finger would, each notch a step, never past either end.
class ScrollView : public Node {
public:
    enum class Direction { Vertical };

    static std::unique_ptr<ScrollView> create();
    ScrollView();

    void setDirection(Direction d) { m_direction = d; }
    Direction direction() const { return m_direction; }
    void setBounceEnabled(bool on) { m_bounce = on; }
    bool isBounceEnabled() const { return m_bounce; }
    void setTouchEnabled(bool on) { m_touchEnabled = on; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setScrollBarEnabled(bool on) { m_scrollBar = on; }
    bool isScrollBarEnabled() const { return m_scrollBar; }
    void setScrollBarOpacity(std::uint8_t o) { m_scrollBarOpacity = o; }
    std::uint8_t scrollBarOpacity() const { return m_scrollBarOpacity; }

    void setViewSize(Size s);
    Size viewSize() const { return contentSize(); }
    // Keeps the top of the content at the top of the view.
    void setInnerContainerSize(Size s);
    Node& inner() { return *m_inner; }
    const Node& inner() const { return *m_inner; }

    // 0 is the top, 100 the bottom. Over `seconds`, easing out when attenuated.
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void jumpToPercentVertical(float percent);
    float scrolledPercentVertical() const;
    bool isScrolling() const { return m_dragging || m_animating || m_gliding; }

    // Buttons inside the list hand their touches over, so that a drag scrolls the list.
    void interceptTouch(TouchPhase phase, const Touch& touch, class Button& sender);

    const char* typeName() const override { return "scrollView"; }
    bool isKind(KindTag tag) const override {
        return tag == kindTag<ScrollView>() || Node::isKind(tag);
    }
    bool clipsChildren() const override { return true; }
    // A vertical list jumps so that an item the keys focus is wholly in view.
    bool canBringIntoView() const override;
    void bringIntoView(const Rect& worldBox) override;
    void update(float dt) override;
    // A list moves by itself only while it glides or springs back.
    bool needsFrames() const override { return m_animating || m_gliding; }

protected:
    void adoptChild(std::unique_ptr<Node> child, int z) override;

private:
    float minY() const; // inner y with the content's top at the view's top
    float maxY() const { return 0.0f; }
    bool takeWheel(const Wheel& w);
    void beginTouch(const Touch& t);
    void moveTouch(const Touch& t);
    void endTouch(const Touch& t);
    void startSpringBack();
    bool containsWorld(Vec2 world) const;

    Node* m_inner = nullptr;
    Direction m_direction = Direction::Vertical;
    bool m_bounce = false;
    bool m_touchEnabled = true;
    bool m_scrollBar = true;
    std::uint8_t m_scrollBarOpacity = 255;

    bool m_tracking = false;
    int m_touchId = -1;
    bool m_dragging = false;
    float m_velocity = 0.0f; // content points per second
    double m_lastMoveTime = 0.0;
    bool m_gliding = false;
    bool m_animating = false;
    float m_animFrom = 0, m_animTo = 0, m_animTime = 0, m_animElapsed = 0;
    bool m_animEaseOut = true;
};

} // namespace vk
