/*
 * Changes a Node over time: tweens interpolate one property, instants run a function, and
 * sequences and repeats combine other actions. An action is started on a node and then stepped
 * with each frame's time; a step answers kRunning while there is more to do, or else the time it
 * did not use, zero or more. The combining actions pass that remainder to the next step or round,
 * so a chain does not drift by part of a frame at each joint. Starting values are read from the
 * node at start, not at construction, which lets one step go on from where the last one ended.
 */
#include "engine/action/Action.hpp"

#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>

namespace vk {
namespace {
// Frame steps add up in float; a hair of tolerance makes 60 steps of 1/60 s reach 1 s.
constexpr float kTimeEpsilon = 1e-5f;
} // namespace

// A negative duration counts as zero, which step() finishes at once.
Tween::Tween(float duration) : m_duration(std::max(0.0f, duration)) {}

// Resets the clock and reads the starting values afresh, so the same tween can run again, as
// Repeat needs.
void Tween::start(Node& target) {
    m_elapsed = 0.0f;
    begin(target);
}

float Tween::step(Node& target, float dt) {
    m_elapsed += dt;
    // Kept apart because the division below would be by zero; the easing curve is skipped too.
    if (m_duration <= 0.0f) {
        apply(target, 1.0f);
        return std::max(0.0f, m_elapsed);
    }
    if (m_elapsed >= m_duration - kTimeEpsilon) {
        apply(target, m_easing(1.0f));
        // Within the tolerance the elapsed time can be just short of the duration; the clamp stops
        // that tiny negative from being taken for "still running".
        return std::max(0.0f, m_elapsed - m_duration);
    }
    apply(target, m_easing(m_elapsed / m_duration));
    return kRunning;
}

// How long the node will stay untouched by this action: the rest of a still tween, and zero for
// one that changes something.
float Tween::quietFor() const {
    return isStill() ? std::max(0.0f, m_duration - m_elapsed) : 0.0f;
}

namespace {

// t is not clamped, so a curve that overshoots carries the value past its end.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

class MoveTo final : public Tween {
public:
    MoveTo(float d, Vec2 to, bool relative) : Tween(d), m_to(to), m_relative(relative) {}
    void begin(Node& n) override {
        m_from = n.position();
        // From (10, 0), moving to (30, 0) gives a delta of (20, 0), while moving by (30, 0) ends
        // at (40, 0).
        m_delta = m_relative ? m_to : m_to - m_from;
    }
    // Worked out from the start each time, so rounding does not pile up, but a position set
    // elsewhere meanwhile is overwritten.
    void apply(Node& n, float t) override { n.setPosition(m_from + m_delta * t); }

private:
    Vec2 m_to, m_from, m_delta;
    bool m_relative;
};

class ScaleTo final : public Tween {
public:
    ScaleTo(float d, float sx, float sy) : Tween(d), m_toX(sx), m_toY(sy) {}
    void begin(Node& n) override {
        m_fromX = n.scaleX();
        m_fromY = n.scaleY();
    }
    void apply(Node& n, float t) override {
        n.setScaleX(lerp(m_fromX, m_toX, t));
        n.setScaleY(lerp(m_fromY, m_toY, t));
    }

private:
    float m_toX, m_toY, m_fromX = 1, m_fromY = 1;
};

class RotateTo final : public Tween {
public:
    RotateTo(float d, float deg, bool relative) : Tween(d), m_to(deg), m_relative(relative) {}
    void begin(Node& n) override {
        m_from = n.rotation();
        // A relative turn keeps its full angle: by 720 degrees is two whole turns.
        if (m_relative) {
            m_delta = m_to;
            return;
        }
        // Takes the shorter way round. From 350 to 10 the remainder is -340, which becomes +20, so
        // the node ends at 370, the same heading.
        m_delta = std::fmod(m_to - m_from, 360.0f);
        if (m_delta > 180.0f) m_delta -= 360.0f;
        if (m_delta < -180.0f) m_delta += 360.0f;
    }
    void apply(Node& n, float t) override { n.setRotation(m_from + m_delta * t); }

private:
    float m_to, m_from = 0, m_delta = 0;
    bool m_relative;
};

class JumpTo final : public Tween {
public:
    JumpTo(float d, Vec2 to, float height, int jumps, bool relative)
        : Tween(d), m_to(to), m_height(height), m_jumps(std::max(1, jumps)), m_relative(relative) {}
    void begin(Node& n) override {
        m_from = n.position();
        m_delta = m_relative ? m_to : m_to - m_from;
    }
    void apply(Node& n, float t) override {
        // The place within the current hop, 0 to 1. From t = 1 on it is zero, so the node lands
        // exactly and an overshooting curve starts no extra hop.
        const float hop = t >= 1.0f ? 0.0f : std::fmod(t * float(m_jumps), 1.0f);
        // A parabola that is zero at both ends of a hop and reaches the full height midway: with
        // two jumps, t = 0.25 gives hop 0.5 and the first peak.
        const float lift = m_height * 4.0f * hop * (1.0f - hop);
        n.setPosition({m_from.x + m_delta.x * t, m_from.y + m_delta.y * t + lift});
    }

private:
    Vec2 m_to, m_from, m_delta;
    float m_height;
    int m_jumps;
    bool m_relative;
};

class FadeTo final : public Tween {
public:
    FadeTo(float d, std::uint8_t to) : Tween(d), m_to(to) {}
    void begin(Node& n) override { m_from = n.opacity(); }
    void apply(Node& n, float t) override {
        n.setOpacity(std::uint8_t(std::lround(lerp(float(m_from), float(m_to), t))));
    }

private:
    std::uint8_t m_to, m_from = 255;
};

class Delay final : public Tween {
public:
    using Tween::Tween;
    void begin(Node&) override {}
    void apply(Node&, float) override {}
    // Lets quietFor() report the wait that is left.
    bool isStill() const override { return true; }
};

class Instant final : public Action {
public:
    explicit Instant(std::function<void(Node&)> fn) : m_fn(std::move(fn)) {}
    void start(Node&) override {}
    // The function runs here and not in start(). It takes no time, so the whole dt goes on to the
    // next step in the same frame.
    float step(Node& n, float dt) override {
        m_fn(n);
        return std::max(0.0f, dt);
    }
    float duration() const override { return 0.0f; }

private:
    std::function<void(Node&)> m_fn;
};

class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps) : m_steps(std::move(steps)) {
        // Null steps are dropped here, so the rest of the class can use each step unchecked.
        std::erase(m_steps, nullptr);
        for (const auto& s : m_steps)
            m_duration += s->duration();
    }
    void start(Node& n) override {
        m_index = 0;
        // Only the first step starts now; a later one starts when its turn comes, and so sees the
        // node as its predecessors left it.
        if (!m_steps.empty()) m_steps[0]->start(n);
    }
    float step(Node& n, float dt) override {
        const auto generation = n.actionGeneration();
        while (m_index < m_steps.size()) {
            const float left = m_steps[m_index]->step(n, dt);
            // A step (a call) may have stopped every action of the node: go no further.
            if (n.actionGeneration() != generation) return kRunning;
            if (left < 0.0f) return kRunning;
            // With steps of 0.1 s and 0.2 s and a dt of 0.25 s, the first leaves 0.15 s, which the
            // second uses in this same call.
            dt = left;
            if (++m_index < m_steps.size()) m_steps[m_index]->start(n);
        }
        return std::max(0.0f, dt);
    }
    float duration() const override { return m_duration; }
    float quietFor() const override {
        return m_index < m_steps.size() ? m_steps[m_index]->quietFor() : 0.0f;
    }

private:
    std::vector<ActionPtr> m_steps;
    std::size_t m_index = 0;
    float m_duration = 0.0f;
};

class Repeat final : public Action {
public:
    Repeat(ActionPtr inner, std::uint32_t times) : m_inner(std::move(inner)), m_times(times) {}
    void start(Node& n) override {
        m_done = 0;
        if (m_inner) m_inner->start(n);
    }
    float step(Node& n, float dt) override {
        // With nothing to repeat it is finished at once and gives back all its time.
        if (!m_inner || m_times == 0) return std::max(0.0f, dt);
        const auto generation = n.actionGeneration();
        for (;;) {
            const float left = m_inner->step(n, dt);
            // The generation is compared before any count or restart, so a body that had the
            // node's actions stopped is not started again.
            if (n.actionGeneration() != generation || left < 0.0f) return kRunning;
            if (++m_done >= m_times) return left;
            m_inner->start(n);
            // An instant body would spin through billions of rounds in one frame: run
            // one round per frame instead.
            if (m_inner->duration() < 1e-4f) return kRunning;
            // A body of 0.5 s given 1.2 s ends two rounds and begins a third with the remaining
            // 0.2 s, if that many rounds are due.
            dt = left;
        }
    }
    float duration() const override { return m_inner ? m_inner->duration() * float(m_times) : 0; }
    float quietFor() const override { return m_inner ? m_inner->quietFor() : 0.0f; }

private:
    ActionPtr m_inner;
    std::uint32_t m_times;
    std::uint32_t m_done = 0;
};

} // namespace

namespace act {
TweenPtr moveTo(float s, Vec2 t) {
    return std::make_unique<MoveTo>(s, t, false);
}
TweenPtr moveBy(float s, Vec2 d) {
    return std::make_unique<MoveTo>(s, d, true);
}
TweenPtr scaleTo(float s, float sx, float sy) {
    return std::make_unique<ScaleTo>(s, sx, sy);
}
TweenPtr scaleTo(float s, float k) {
    return std::make_unique<ScaleTo>(s, k, k);
}
TweenPtr rotateTo(float s, float deg) {
    return std::make_unique<RotateTo>(s, deg, false);
}
TweenPtr rotateBy(float s, float deg) {
    return std::make_unique<RotateTo>(s, deg, true);
}
TweenPtr jumpTo(float s, Vec2 t, float h, int j) {
    return std::make_unique<JumpTo>(s, t, h, j, false);
}
TweenPtr jumpBy(float s, Vec2 d, float h, int j) {
    return std::make_unique<JumpTo>(s, d, h, j, true);
}
TweenPtr fadeTo(float s, std::uint8_t o) {
    return std::make_unique<FadeTo>(s, o);
}
// Starts from the opacity the node has, not from 0, so a node already opaque shows no change.
TweenPtr fadeIn(float s) {
    return fadeTo(s, 255);
}
TweenPtr fadeOut(float s) {
    return fadeTo(s, 0);
}
TweenPtr delay(float s) {
    return std::make_unique<Delay>(s);
}
ActionPtr show() {
    return std::make_unique<Instant>([](Node& n) { n.setVisible(true); });
}
ActionPtr hide() {
    return std::make_unique<Instant>([](Node& n) { n.setVisible(false); });
}
// An empty function is accepted and does nothing. The action keeps the function, so inside a
// repeat it is called every round.
ActionPtr call(std::function<void()> fn) {
    return std::make_unique<Instant>([fn = std::move(fn)](Node&) {
        if (fn) fn();
    });
}
ActionPtr sequence(std::vector<ActionPtr> steps) {
    return std::make_unique<Sequence>(std::move(steps));
}
ActionPtr repeat(ActionPtr a, std::uint32_t times) {
    return std::make_unique<Repeat>(std::move(a), times);
}
// Sets the curve on the tween it was given and hands the same one back, so calls can be nested;
// null passes through.
TweenPtr eased(TweenPtr t, ease::Curve c) {
    if (t) t->setEasing(c);
    return t;
}
TweenPtr backIn(TweenPtr t) {
    return eased(std::move(t), ease::backIn);
}
TweenPtr backOut(TweenPtr t) {
    return eased(std::move(t), ease::backOut);
}
} // namespace act

} // namespace vk
