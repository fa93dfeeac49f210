#pragma once

namespace vk {

class Stage;

// The picture side of a player, as the host's frame policy uses it: the host asks for a
// picture only when a frame changed something (or the player asked for one again), keeps
// the last picture up while a new screen's pictures decode, and draws nothing in a window
// that is not shown.
class Presenter {
public:
    virtual ~Presenter() = default;
    // False while nothing of the picture can be seen: a minimised or hidden window, a lost
    // drawing context.
    virtual bool visible() const = 0;
    // Starts readying what the stage shows; true once drawing it would wait for nothing.
    virtual bool prepare(const Stage& stage) = 0;
    // Draws what the stage shows and puts it on screen.
    virtual void present(const Stage& stage) = 0;
};

} // namespace vk
