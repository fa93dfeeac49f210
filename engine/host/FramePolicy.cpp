#include "engine/host/FramePolicy.hpp"

#include "engine/host/Host.hpp"
#include "engine/host/Presenter.hpp"
#include "engine/scene/Stage.hpp"

#include <algorithm>

namespace vk {

FramePolicy::Decision FramePolicy::afterFrame(bool visible, bool redraw, bool changed,
                                              std::optional<double> nextChange, double interval) {
    Decision out;
    out.draw = visible && (redraw || changed);
    if (out.draw) return out;
    if (nextChange)
        out.sleepAtMost = std::max(*nextChange, visible ? interval : double(Host::kMaxStep));
    return out;
}

FrameResult FramePolicy::run(const Stage& stage, Presenter& presenter) {
    FrameResult result;
    const Decision next = afterFrame(presenter.visible(), m_redraw, stage.lastFrameChanged(),
                                     stage.nextChange(), stage.animationInterval());
    if (!next.draw) {
        // The frames in between would show the same picture as the last one drawn.
        result.idle = true;
        if (next.sleepAtMost) result.waitAtMost = std::min(*next.sleepAtMost, Host::kMaxStep);
        return result;
    }
    if (!presenter.prepare(stage) && m_shown && m_held < kMaxHeld) {
        // A new screen whose pictures are still decoding: the last picture stays up for a
        // frame or two rather than this frame waiting for them.
        ++m_held;
        m_redraw = true;
        result.held = true;
        return result;
    }
    presenter.present(stage);
    presented();
    result.drawn = true;
    return result;
}

void FramePolicy::presentNow(const Stage& stage, Presenter& presenter) {
    presenter.present(stage);
    presented();
}

void FramePolicy::presented() {
    m_held = 0;
    m_redraw = false;
    if (!m_shown) m_firstShown = true;
    m_shown = true;
}

bool FramePolicy::takeFirstShown() {
    const bool first = m_firstShown;
    m_firstShown = false;
    return first;
}

} // namespace vk
