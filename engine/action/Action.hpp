#pragma once

#include "engine/action/Easing.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/scene/NodeAction.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vk {

// An action that interpolates over a duration; progress goes through an easing curve.
class Tween : public Action {
public:
    explicit Tween(float duration);
    void start(Node& target) final;
    float step(Node& target, float dt) final;
    float duration() const final { return m_duration; }
    float quietFor() const final;
    void setEasing(ease::Curve curve) { m_easing = curve; }

protected:
    virtual void begin(Node& target) = 0;
    virtual void apply(Node& target, float progress) = 0;
    // True for a tween that only takes time (a delay).
    virtual bool isStill() const { return false; }

private:
    float m_duration;
    float m_elapsed = 0.0f;
    ease::Curve m_easing = ease::linear;
};

using TweenPtr = std::unique_ptr<Tween>;

// The vocabulary the screens compose: act::sequence(act::scaleTo(0.1f, ...), act::call(...)).
namespace act {

TweenPtr moveTo(float seconds, Vec2 target);
TweenPtr moveBy(float seconds, Vec2 delta);
TweenPtr scaleTo(float seconds, float scaleX, float scaleY);
TweenPtr scaleTo(float seconds, float scale);
// Turns the shorter way round to the given angle (degrees, clockwise).
TweenPtr rotateTo(float seconds, float degrees);
TweenPtr rotateBy(float seconds, float degrees);
// Hops `jumps` times on the way, each hop `height` high.
TweenPtr jumpTo(float seconds, Vec2 target, float height, int jumps);
TweenPtr jumpBy(float seconds, Vec2 delta, float height, int jumps);
TweenPtr fadeTo(float seconds, std::uint8_t opacity);
TweenPtr fadeIn(float seconds);
TweenPtr fadeOut(float seconds);
TweenPtr delay(float seconds);

ActionPtr show();
ActionPtr hide();
ActionPtr call(std::function<void()> function);

ActionPtr sequence(std::vector<ActionPtr> steps);
template <class... A> ActionPtr sequence(A&&... steps) {
    std::vector<ActionPtr> list;
    (list.push_back(std::forward<A>(steps)), ...);
    return sequence(std::move(list));
}
// Runs the action `times` times; 4294967295 (an int of -1 cast) is endless in practice.
ActionPtr repeat(ActionPtr action, std::uint32_t times);

TweenPtr backIn(TweenPtr tween);
TweenPtr backOut(TweenPtr tween);
TweenPtr eased(TweenPtr tween, ease::Curve curve);

} // namespace act
} // namespace vk
