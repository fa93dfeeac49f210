#pragma once

#include <optional>

namespace vk {

class Presenter;
class Stage;

// What a host frame did with the picture, and when the player should come back.
struct FrameResult {
    bool drawn = false; // a new picture is on screen
    // Not drawn: the last picture stays up while a new screen's pictures decode. The player
    // comes back after one animation interval.
    bool held = false;
    // Not drawn: the frame changed nothing that shows. The player may wait for its next
    // event, but no longer than waitAtMost (none: until an event), so that a change that
    // falls due is stepped with its real time.
    bool idle = false;
    std::optional<double> waitAtMost;
};

// When a frame is drawn. A frame that leaves the stage as it was is not drawn, and nothing
// is drawn while the picture cannot be seen; a screen changed to at once keeps the last
// picture up for the frames its pictures take to decode (at most kMaxHeld, then a frame
// waits for them); the player may ask for the picture again (its window was uncovered).
class FramePolicy {
public:
    static constexpr int kMaxHeld = 15;

    // The decision alone, after a frame: draw it, or, when it changed nothing that shows,
    // sleep until the next event or at most until the stage's next change is due (never
    // less than a frame interval; a hidden window waits at least the longest step, and draws
    // nothing).
    struct Decision {
        bool draw = true;
        std::optional<double> sleepAtMost; // none: until the next event
    };
    static Decision afterFrame(bool visible, bool redraw, bool changed,
                               std::optional<double> nextChange, double interval);

    // After a game frame: decides, and draws through the presenter when the frame is drawn.
    FrameResult run(const Stage& stage, Presenter& presenter);
    // Draws now, whatever changed, waiting for the pictures if it must (a player's very
    // first picture, made before its first frame comes).
    void presentNow(const Stage& stage, Presenter& presenter);
    void requestRedraw() { m_redraw = true; }
    // A picture has been on screen.
    bool shown() const { return m_shown; }
    // True once: right after the first picture.
    bool takeFirstShown();

private:
    void presented();

    bool m_redraw = true; // the picture is needed again, changed or not
    bool m_shown = false;
    bool m_firstShown = false;
    int m_held = 0;
};

} // namespace vk
