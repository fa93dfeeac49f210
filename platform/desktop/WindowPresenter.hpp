#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/host/Presenter.hpp"

#include <functional>

namespace vk {

class GlRenderer;
class GlSurface;

// The desktop window as the host's frame policy sees it: shown unless minimised or hidden,
// pictures readied and drawn by the GL renderer in the drawable's frameBox (the largest box of
// the device frame's shape, the game's surround colour around it), then swapped.
class WindowPresenter final : public Presenter {
public:
    // `firstPicture` runs once, right after the first picture is on screen.
    WindowPresenter(GlSurface& surface, GlRenderer& renderer, Size frame,
                    std::function<void()> firstPicture);

    bool visible() const override;
    bool prepare(const Stage& stage) override;
    void present(const Stage& stage) override;

private:
    GlSurface& m_surface;
    GlRenderer& m_renderer;
    Size m_frame;
    std::function<void()> m_firstPicture;
};

} // namespace vk
